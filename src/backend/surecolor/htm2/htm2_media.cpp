/*
 * Builds the media list of an HTM2 library: PrintModeIndex fetches the print-mode indexes,
 * BuildCompleteMediaList records them all and writes the diagnostic table, and BuildList then
 * groups the ones it keeps by media ID. The positions handed between the methods are subscripts of
 * m_PrintModeIndexes, so a position taken before the list is filtered or refilled may name another
 * print mode afterwards. Names and ink flags come from virtual methods, which lets a variant
 * relabel the list while sharing the build. "Media.ini" is read at the first lookup for a custom
 * print mode, and the outcome is kept for the life of the object.
 */
#include "backend/surecolor/htm2/htm2_media.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "backend/surecolor/htm2/htm2_load_library.h"
#include "foundation/file_access.h"
#include "foundation/ini_file.h"
#include "foundation/logger.h"
#include "foundation/std_str.h"

namespace {

constexpr const char* kDiagnosticFile = "PMIndix.txt";

// Makes the text form of a number that serves as key or section name in "Media.ini"; the value
// goes through int, so it must fit that range.
std::string Decimal(long value) {
    CStdStr<char> text;
    text.Fmt("%d", static_cast<int>(value));
    return text;
}

// A media ID as "Media.ini" gives it: leading blanks, an optional sign and the digits up to
// the first other character; none make 0. odd tells that the text was not a plain number
// (no digits, or text after them). False only for a number beyond the int range, which no
// media ID can hold.
bool ParseMediaID(const std::string& text, long& id, bool& odd) {
    // For example, " 5001 " gives 5001 and is not odd, "5001 matte" gives 5001 and is odd, and
    // "matte" gives 0 and is odd. On a false return id keeps the caller's value.
    std::size_t at = 0;
    const auto blank = [&](std::size_t i) {
        return text[i] == ' ' || text[i] == '\t' || text[i] == '\v' || text[i] == '\f' || text[i] == '\r';
    };
    while (at < text.size() && blank(at)) ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    const std::size_t digits = at;
    long long value = 0;
    for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
        value = value * 10 + (text[at] - '0');
        // Tested at each digit, so a long run of digits cannot overflow value. One more than
        // INT_MAX is let through here because -2147483648 is a valid int; the range test after the
        // sign is applied turns away +2147483648.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    odd = at == digits;
    while (at < text.size() && blank(at)) ++at;
    odd = odd || at != text.size();
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return false;
    id = static_cast<long>(value);
    return true;
}

// What may surprise in a display name that is passed on as the file holds it; empty when
// nothing does.
std::string OddName(const std::string& name) {
    const bool control = std::any_of(name.begin(), name.end(), [](char c) {
        // Where char is signed, a byte from 0x80 up would be negative and pass for a control
        // character; the cast keeps UTF-8 names from being reported.
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
    const bool lengthy = name.size() > kMaxCustomMediaName;
    if (control && lengthy) return "has control characters and more than 255 bytes";
    if (control) return "has control characters";
    if (lengthy) return "has more than 255 bytes";
    return {};
}

// Replaces path by text as a whole: written to a new file of our own beside it and renamed
// over it, so that a job reading it never sees another job's half, and an existing link at
// the name is replaced rather than followed. Any failure leaves it be.
void ReplaceFile(const std::string& path, const std::string& text) {
    // The status is dropped on purpose of the contract above: the table is a diagnostic aid, and
    // the list build does not depend on it.
    file_access::FileStatus ignored;
    file_access::ReplaceFile(path, text, 0644, file_access::ReplaceMode::kFixedMode, ignored);
}

}  // namespace

CHTM2Media::CHTM2Media(std::string folder, CHTM2LoadLibrary* library, int modelID)
    : m_pLibrary(library), m_nModelID(modelID), m_strFolder(std::move(folder)) {
    // A virtual call from a constructor runs this class's own version, so an override of
    // SetIniFolder in a subclass would not take effect here.
    SetIniFolder();
}

void CHTM2Media::SetDiagnostics(std::string folder, clLogSimpleInterface* logger) {
    // With the slashes made uniform here, DiagnosticFilePath has one kind of trailing separator to
    // test for. The logger is kept as a plain pointer and must outlive its use by this object.
    CharSets::DBCS::ReplaceAll(folder, '\\', '/');
    m_strDiagnosticFolder = std::move(folder);
    m_pLogger = logger;
}

void CHTM2Media::SetIniFolder() {
    // Without a plug-in folder the path would name a file relative to the current folder.
    if (m_strFolder.empty()) {
        // MediaIni takes an empty path as a missing file, so custom print modes then get media ID
        // 0.
        m_strIniFile.clear();
        return;
    }
    // No separator is added, so the folder must bring its own: "/opt/p/" gives
    // "/opt/p/HTM2/Media.ini", while "/opt/p" would give "/opt/pHTM2/Media.ini".
    m_strIniFile = m_strFolder + "HTM2\\Media.ini";
    CharSets::DBCS::ReplaceAll(m_strIniFile, '\\', '/');
}

std::string CHTM2Media::DiagnosticFilePath() const {
    if (m_strDiagnosticFolder.empty()) return {};
    if (m_strDiagnosticFolder.back() == '/') return m_strDiagnosticFolder + kDiagnosticFile;
    return m_strDiagnosticFolder + "/" + kDiagnosticFile;
}

void CHTM2Media::Refuse(const char* format, ...) {
    if (m_pLogger == nullptr) return;
    CStdStr<char> text;
    va_list args;
    va_start(args, format);
    // The message is formatted in full first and then logged through "%s", so a percent sign
    // quoted from the user's file is not read as a format a second time.
    text.FmtV(format, args);
    va_end(args);
    // The lines name the file and quote it: its control bytes are shown, never written.
    m_pLogger->Log(1000, "%s", LogText(text).c_str());
}

// Asks twice: a null buffer yields the count, signalled by kEPHR_SizeOnly, and the second call
// fills the buffer. On a false return m_PrintModeIndexes still holds what it held before.
bool CHTM2Media::PrintModeIndex() {
    if (m_pLibrary == nullptr) return false;
    int32_t count = 0;
    if (m_pLibrary->EnumPmIndex(nullptr, &count) != kEPHR_SizeOnly || count < 0) return false;
    try {
        // Never a null buffer, which would be a second size query, even for no print modes.
        std::vector<int32_t> buffer(static_cast<std::size_t>(std::max(count, 1)), 0);
        // Goes in as the room in the buffer and comes back as the number filled. The clamp below
        // keeps a larger or negative answer from reaching outside the buffer.
        int32_t filled = count;
        if (m_pLibrary->EnumPmIndex(buffer.data(), &filled) != 0) return false;
        filled = std::clamp(filled, 0, count);
        m_PrintModeIndexes.assign(buffer.begin(), buffer.begin() + filled);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// Uses the same size-then-fill pair of calls and returns the first value of the answer. A 0 can be
// a real value as well as a failure, and callers cannot tell the two apart; QueryFlag reports the
// difference.
long CHTM2Media::GetPrintModeInfoValue(unsigned long position, EPHR_PARAM_ID id) {
    if (m_pLibrary == nullptr || position >= m_PrintModeIndexes.size()) return 0;
    const auto index = static_cast<int32_t>(m_PrintModeIndexes[position]);
    int32_t count = 0;
    if (m_pLibrary->GetPmInfoValue(index, id, nullptr, &count) != kEPHR_SizeOnly || count <= 0) return 0;
    try {
        std::vector<int32_t> buffer(static_cast<std::size_t>(count), 0);
        int32_t filled = count;
        // A fill the library refuses leaves nothing worth reading.
        if (m_pLibrary->GetPmInfoValue(index, id, buffer.data(), &filled) != 0) return 0;
        return buffer[0];
    } catch (const std::bad_alloc&) {
        return 0;
    }
}

// Must run after PrintModeIndex and before BuildList filters, so that the table also shows print
// modes that are not offered later. An index listed twice gives two lines in the table but one
// entry in m_CompleteList, the later one.
void CHTM2Media::BuildCompleteMediaList() {
    std::string table;
    for (std::size_t i = 0; i < m_PrintModeIndexes.size(); ++i) {
        const long p = m_PrintModeIndexes[i];
        const long type = GetPrintModeInfoValue(i, kPmMediaType);
        sPRINTSTRUCT2& entry = m_CompleteList[p];
        entry.lResX = static_cast<int32_t>(GetPrintModeInfoValue(i, kPmResX));
        entry.lResY = static_cast<int32_t>(GetPrintModeInfoValue(i, kPmResY));
        entry.nQuality = static_cast<int32_t>(GetPrintModeInfoValue(i, kPmQuality));
        // A virtual call, so the table carries the variant's own names. The media type is passed
        // as the media ID here, also for custom print modes.
        entry.strQualityName = strQualityID2QualityName(entry.nQuality, type, entry.lResX, entry.lResY);
        entry.bOutdoor = GetOutdoor(i);
        entry.strMediaName = strID2MediaName(type, static_cast<long>(i));
        CStdStr<char> line;
        line.Fmt("%ld\t%d\t%d\t%d\t%s\t%d\t%s\t%ld\n", p, entry.lResX, entry.lResY, entry.nQuality,
                 entry.strQualityName.c_str(), entry.bOutdoor ? 1 : 0, entry.strMediaName.c_str(), type);
        table += line;
    }
    const std::string path = DiagnosticFilePath();
    if (!path.empty()) ReplaceFile(path, table);
}

bool CHTM2Media::BuildMediaList() {
    return BuildList(true, true);
}

// The grouped lists are added to and not cleared, so a build expects them empty; GetPrintModeID
// accordingly builds only while m_MediaModes is empty. False means that the indexes could not be
// fetched, and the lists are then untouched.
bool CHTM2Media::BuildList(bool filterAndCustom, bool recordOutdoor) {
    if (!PrintModeIndex()) return false;
    BuildCompleteMediaList();
    if (filterAndCustom) {
        // The modes 00 to 09 of media types 4000, 4005 and 4010 are not offered.
        std::erase_if(m_PrintModeIndexes, [](long p) {
            // An index is the media type times 100 plus the mode number: 400009 is mode 09 of type
            // 4000 and is removed, 400010 stays.
            return (p >= 400000 && p <= 400009) || (p >= 400500 && p <= 400509) ||
                   (p >= 401000 && p <= 401009);
        });
    }
    // Positions are counted afresh after the filter, so each value is asked again by the new
    // position and not carried over from the complete list.
    for (std::size_t i = 0; i < m_PrintModeIndexes.size(); ++i) {
        const long p = m_PrintModeIndexes[i];
        const long type = GetPrintModeInfoValue(i, kPmMediaType);
        std::string name = strID2MediaName(type, static_cast<long>(i));
        long id = type;
        // From 1000000 up a print mode is custom, and "Media.ini" decides its medium in two steps.
        // With [4000] 1000001=5001 and [Custom] 5001=Canvas, mode 1000001 of type 4000 goes to
        // medium 5001, named "Canvas". Without an entry the ID is 0, so all such modes gather
        // under medium 0.
        if (filterAndCustom && p >= 1000000) {
            id = GetCustomMediaID(Decimal(p), type);
            name = GetCustomMediaName(Decimal(id));
        }
        // Print modes of one medium share this entry, and each overwrites the name. Where the ink
        // suffix differs between them, the last print mode decides it.
        sMEDIASTRUCT& medium = m_MediaByID[static_cast<int>(id)];
        medium.nID = static_cast<int32_t>(id);
        medium.strName = name;

        const long x = GetPrintModeInfoValue(i, kPmResX);
        const long y = GetPrintModeInfoValue(i, kPmResY);
        // The vectors run in parallel: one subscript describes one print mode in all of them, so
        // every addition must be made in the same pass. vecOutdoor is the exception and stays
        // empty when recordOutdoor is false.
        sPRINTSTRUCT& modes = m_MediaModes[id];
        modes.vecResX.push_back(x);
        modes.vecResY.push_back(y);
        modes.strMediaName = name;
        modes.vecPrintModeID.push_back(p);
        const long quality = GetPrintModeInfoValue(i, kPmQuality);
        modes.vecQuality.push_back(static_cast<int>(quality));
        // Takes the final media ID, which for a custom print mode is the one from "Media.ini" and
        // not its media type.
        modes.vecQualityName.push_back(strQualityID2QualityName(quality, id, x, y));
        if (recordOutdoor) modes.vecOutdoor.push_back(GetOutdoor(i));
    }
    // The map is ordered by key, so m_MediaList comes out in ascending media ID, whatever order
    // the library uses.
    for (const auto& [id, medium] : m_MediaByID) m_MediaList.push_back(medium);
    return true;
}

namespace {

// A last line without a line feed is not read by the INI reader.
bool EndsWithoutLineFeed(const std::string& path) {
    file_access::FileStatus status;
    const file_access::UniqueFile file = file_access::OpenRegularFileStream(path, status);
    if (!file) return false;
    bool open = false;
    // In an empty file the seek to one byte before the end fails, and the file is then not
    // reported.
    if (std::fseek(file.get(), -1, SEEK_END) == 0) open = std::fgetc(file.get()) != '\n';
    return open;
}

}  // namespace

const std::vector<CIniFile::Record>* CHTM2Media::MediaIni() {
    if (m_eIniState == IniState::Unread) {
        // Set before anything is tried, so every failing branch leaves it in place, and later
        // lookups neither read the file nor log the same complaint again.
        m_eIniState = IniState::Refused;
        struct stat info;
        // The stat call tells a missing file from one that exists but cannot be used, such as a
        // folder. It follows links, so a link to a regular file is accepted.
        if (m_strIniFile.empty() || ::stat(m_strIniFile.c_str(), &info) != 0) {
            Refuse("CHTM2Media: %s is missing; custom print modes get media ID 0", m_strIniFile.c_str());
        } else if (!S_ISREG(info.st_mode) || !CIniFile::Load(m_strIniFile, m_IniRecords)) {
            Refuse("CHTM2Media: %s cannot be read; custom print modes get media ID 0", m_strIniFile.c_str());
        } else {
            m_eIniState = IniState::Usable;
            // Such lines match no print mode or medium but do not spoil the rest of the file;
            // they are named so that the user can mend them.
            for (const CIniFile::Record& r : m_IniRecords) {
                if (!r.key.empty()) continue;
                if (!r.value.empty())
                    Refuse("CHTM2Media: %s [%s] holds an entry without key (=%s); it is not used",
                           m_strIniFile.c_str(), r.section.c_str(), r.value.c_str());
                else if (r.section.empty())
                    Refuse("CHTM2Media: %s holds a line that is neither [section] nor key=value, or a "
                           "section without name; the entries after a nameless section are not used",
                           m_strIniFile.c_str());
            }
            if (EndsWithoutLineFeed(m_strIniFile))
                Refuse("CHTM2Media: the last line of %s has no line feed and is not read",
                       m_strIniFile.c_str());
        }
    }
    return m_eIniState == IniState::Usable ? &m_IniRecords : nullptr;
}

const CIniFile::Record* CHTM2Media::FindMediaIni(const std::string& key, const std::string& section) {
    const std::vector<CIniFile::Record>* records = MediaIni();
    if (records == nullptr) return nullptr;
    // The first matching record wins when a key is repeated in a section. The pointer leads into
    // m_IniRecords, which is loaded once and then left alone, so it stays valid as long as the
    // object.
    const auto found =
        std::find_if(records->begin(), records->end(), CIniFile::RecordSectionKeyIs{section, key});
    return found != records->end() ? &*found : nullptr;
}

long CHTM2Media::GetCustomMediaID(const std::string& printModeIndex, long mediaType) {
    const std::string section = Decimal(mediaType);
    const CIniFile::Record* found = FindMediaIni(printModeIndex, section);
    if (found == nullptr) return 0;
    long id = 0;
    bool odd = false;
    if (!ParseMediaID(found->value, id, odd)) {
        Refuse("CHTM2Media: %s [%s] %s=%s is beyond any media ID; print mode %s gets media ID 0",
               m_strIniFile.c_str(), section.c_str(), printModeIndex.c_str(), found->value.c_str(),
               printModeIndex.c_str());
        return 0;
    }
    // An odd value is reported but still used, unlike one out of range: "5001 matte" yields 5001,
    // and "matte" yields 0.
    if (odd)
        Refuse("CHTM2Media: %s [%s] %s=%s is not a plain media ID; print mode %s gets media ID %ld",
               m_strIniFile.c_str(), section.c_str(), printModeIndex.c_str(), found->value.c_str(),
               printModeIndex.c_str(), id);
    return id;
}

std::string CHTM2Media::GetCustomMediaName(const std::string& mediaID) {
    // An ID of 0 is looked up like any other, so an entry 0=name under [Custom] names the medium
    // that collects the unassigned print modes.
    const CIniFile::Record* found = FindMediaIni(mediaID, "Custom");
    if (found == nullptr) return {};
    if (const std::string odd = OddName(found->value); !odd.empty())
        Refuse("CHTM2Media: %s [Custom] %s: the name %s; it is used as it stands", m_strIniFile.c_str(),
               mediaID.c_str(), odd.c_str());
    return found->value;
}

std::string CHTM2Media::strID2MediaName(long mediaType, long position) {
    std::string name;
    switch (mediaType) {
        case 3002:
            name = "Fabric";
            break;
        case 4000:
            name = "Vinyl";
            break;
        case 4001:
            name = "Vinyl2";
            break;
        case 4002:
            name = "Vinyl3";
            break;
        case 4003:
            name = "Vinyl4";
            break;
        case 4004:
            name = "Vinyl5";
            break;
        case 4005:
            name = "Banner";
            break;
        case 4010:
            name = "Transparent";
            break;
        case 6000:
            name = "Paper1";
            break;
        case 6001:
            name = "Paper2";
            break;
        case 6002:
            name = "Paper3";
            break;
        default:
            name = "Unknown Media";
            break;
    }
    // At most one suffix is added, and metallic goes before white and white before outdoor. The
    // flags belong to the print mode at this position, so two modes of one media type can get
    // different names.
    const auto at = static_cast<unsigned long>(position);
    if (GetUseMetallic(at))
        name += " (Metallic ink)";
    else if (GetUseWhite(at))
        name += " (White ink)";
    else if (GetOutdoor(at))
        name += " (Outdoor)";
    return name;
}

// The base form goes by the quality code alone; the media ID and resolution are there for
// overrides that need them.
std::string CHTM2Media::strQualityID2QualityName(long quality, long, long, long) {
    switch (quality) {
        case 240:
            return "High Speed (720x720 dpi)";
        case 241:
            return "Production (720x1440 dpi)";
        case 243:
            return "Production (720x720 dpi)";
        case 244:
            return "High Quality (720x1440 dpi)";
        default:
            return "Unknown Quality";
    }
}

// The three base flags are false without asking the library, so base media names carry no ink
// suffix; variants override the ones their printer supports.
bool CHTM2Media::GetUseMetallic(unsigned long) {
    return false;
}

bool CHTM2Media::GetUseWhite(unsigned long) {
    return false;
}

bool CHTM2Media::GetOutdoor(unsigned long) {
    return false;
}

// Skips the size query by offering room for exactly one value. The value is returned even when the
// library refuses, so the caller has to decide whether answerOk matters.
int32_t CHTM2Media::QueryFlag(unsigned long position, EPHR_PARAM_ID id, bool& answerOk) {
    answerOk = false;
    if (m_pLibrary == nullptr || position >= m_PrintModeIndexes.size()) return 0;
    int32_t value = 0;
    int32_t count = 1;
    answerOk = m_pLibrary->GetPmInfoValue(static_cast<int32_t>(m_PrintModeIndexes[position]), id, &value,
                                          &count) == 0;
    return value;
}

int CHTM2Media::GetPrintModeID(int mediaID, int quality, bool, bool, bool) {
    if (m_MediaModes.empty()) BuildMediaList();
    // An unknown medium gets an empty entry from the subscript, the loop then has nothing to
    // visit, and the result is -1. The same happens when the build before it failed.
    const sPRINTSTRUCT& modes = m_MediaModes[mediaID];
    for (std::size_t k = 0; k < modes.vecQuality.size() && k < modes.vecPrintModeID.size(); ++k)
        if (modes.vecQuality[k] == quality) return static_cast<int>(modes.vecPrintModeID[k]);
    return -1;
}
