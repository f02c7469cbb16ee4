/* The loadable module is the whole static core library; this unit only gives the target a source. */
typedef int prnbase_module_anchor_t;
