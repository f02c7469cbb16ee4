// The media and print-mode list of an HTM2 halftone library: the library's print modes
// grouped into media (by media type, or by the media ID that the user's "Media.ini" gives a
// custom print mode), and the choice of a job's print-mode ID from its media ID and quality.
// An object lives within one call of its user, who owns the binding and has created the
// library instance.
//
// "Media.ini" (plug-in folder + "HTM2/Media.ini") is the user's file: [<media type>]
// <print-mode index>=<media ID> and [Custom] <media ID>=<name>. It is read once per object, as
// users' files have long been read: lines that are not INI match nothing and leave the rest
// usable, a media ID is the number its value starts with, and a name passes on as the file
// holds it. A file that cannot be read counts as missing, and so does a media ID beyond the
// int range. What is odd or missing is logged (level 1000) when a logger is given.
//
// Each list build writes the table "PMIndix.txt" of every enumerated print mode into the
// diagnostic folder given with SetDiagnostics (the job's temporary folder), never elsewhere;
// without a folder, or when the file cannot be written, nothing is written and the build goes on.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "abi/htm2_abi.h"
#include "foundation/ini_file.h"

class CHTM2LoadLibrary;
class clLogSimpleInterface;

struct sPRINTSTRUCT {
    std::string strMediaName;
    std::vector<long> vecPrintModeID;
    std::vector<long> vecResX;
    std::vector<long> vecResY;
    std::vector<int> vecQuality;
    std::vector<std::string> vecQualityName;
    std::vector<bool> vecOutdoor;
};

struct sPRINTSTRUCT2 {
    std::string strMediaName;
    int32_t lSpare = 0;
    int32_t lResX = 0;
    int32_t lResY = 0;
    int32_t nQuality = 0;
    std::string strQualityName;
    bool bOutdoor = false;
};

struct sMEDIASTRUCT {
    std::string strName;
    int32_t nID = 0;
    bool bSpare = false;
};

// Print-mode parameters asked per print mode.
inline constexpr EPHR_PARAM_ID kPmMediaType = 301;
inline constexpr EPHR_PARAM_ID kPmResX = 302;
inline constexpr EPHR_PARAM_ID kPmResY = 303;
inline constexpr EPHR_PARAM_ID kPmQuality = 304;
inline constexpr EPHR_PARAM_ID kPmOutdoor = 319;
inline constexpr EPHR_PARAM_ID kPmWhite = 422;
inline constexpr EPHR_PARAM_ID kPmMetallic = 423;

// Longest custom-media name from "Media.ini" that passes without a word in the log, in bytes.
inline constexpr std::size_t kMaxCustomMediaName = 255;

class CHTM2Media {
public:
    // folder: the plug-in folder, ending with a slash. No call to the library.
    CHTM2Media(std::string folder, CHTM2LoadLibrary* library, int modelID);
    virtual ~CHTM2Media() = default;  // owners may hold a variant through this class
    CHTM2Media(const CHTM2Media&) = delete;
    CHTM2Media& operator=(const CHTM2Media&) = delete;

    // Where "PMIndix.txt" goes (empty: nowhere) and who hears of refused "Media.ini" values.
    void SetDiagnostics(std::string folder, clLogSimpleInterface* logger);

    virtual std::string strQualityID2QualityName(long quality, long mediaID, long resX, long resY);
    virtual std::string strID2MediaName(long mediaType, long position);
    virtual bool BuildMediaList();
    virtual bool GetUseMetallic(unsigned long position);
    virtual bool GetUseWhite(unsigned long position);
    virtual bool GetOutdoor(unsigned long position);
    virtual void SetIniFolder();
    // The print-mode ID of the medium's first print mode of that quality code, or -1.
    virtual int GetPrintModeID(int mediaID, int quality, bool white, bool metallic, bool outdoor);

    bool PrintModeIndex();
    // One parameter of the print mode at position; 0 when the library does not answer it.
    long GetPrintModeInfoValue(unsigned long position, EPHR_PARAM_ID id);
    void BuildCompleteMediaList();
    long GetCustomMediaID(const std::string& printModeIndex, long mediaType);
    std::string GetCustomMediaName(const std::string& mediaID);

    // The path "PMIndix.txt" is written to; empty without a diagnostic folder.
    std::string DiagnosticFilePath() const;

    std::vector<sMEDIASTRUCT> m_MediaList;
    std::map<long, sPRINTSTRUCT> m_MediaModes;
    std::map<long, sPRINTSTRUCT2> m_CompleteList;
    std::map<int, sMEDIASTRUCT> m_MediaByID;
    CHTM2LoadLibrary* m_pLibrary = nullptr;
    int m_nModelID = 0;
    // Why the print-mode library did not start at the last print-mode choice; empty when it did.
    std::string m_strLibraryProblem;
    std::string m_strFolder;
    std::string m_strIniFile;
    std::vector<long> m_PrintModeIndexes;

protected:
    // The list build: the base form filters the modes 00 to 09 of 4000, 4005 and 4010 and
    // names custom media from "Media.ini"; recordOutdoor false leaves vecOutdoor empty.
    bool BuildList(bool filterAndCustom, bool recordOutdoor);
    // One direct query of a flag: buffer of one value preset to 0; answerOk tells whether the
    // library answered 0.
    int32_t QueryFlag(unsigned long position, EPHR_PARAM_ID id, bool& answerOk);
    void Refuse(const char* format, ...) __attribute__((format(printf, 2, 3)));
    // The records of "Media.ini", read and checked once per object; null when the file is
    // missing or unreadable.
    const std::vector<CIniFile::Record>* MediaIni();
    const CIniFile::Record* FindMediaIni(const std::string& key, const std::string& section);

    std::string m_strDiagnosticFolder;
    clLogSimpleInterface* m_pLogger = nullptr;
    enum class IniState { Unread, Usable, Refused };
    IniState m_eIniState = IniState::Unread;
    std::vector<CIniFile::Record> m_IniRecords;
};
