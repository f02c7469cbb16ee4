# Small libraries of the plug-in family for the loader tests:
# name:has InitialiseLib:its answer:has DeinitialiseLib.
foreach(entry noinit:0:0:1 initfails:1:1:1 normal:1:0:1 nodeinit:1:0:0 lowbyte:1:256:1)
  string(REPLACE ":" ";" parts ${entry})
  list(GET parts 0 name)
  list(GET parts 1 has_init)
  list(GET parts 2 init_result)
  list(GET parts 3 has_deinit)
  set(lib prn_familylib_${name})
  add_library(${lib} MODULE ${CMAKE_CURRENT_LIST_DIR}/testlibs/family_lib.cpp)
  target_include_directories(${lib} PRIVATE ${CMAKE_SOURCE_DIR}/src)
  target_compile_definitions(${lib} PRIVATE HAS_INIT=${has_init} INIT_RESULT=${init_result}
                             HAS_DEINIT=${has_deinit} LIB_NAME="${name}")
  add_dependencies(${PRN_TEST_TARGET} ${lib})
  string(TOUPPER ${name} upper)
  target_compile_definitions(${PRN_TEST_TARGET} PRIVATE
                             PRN_FAMILYLIB_${upper}="$<TARGET_FILE:${lib}>")
endforeach()
