#include "ticket_file.h"

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <limits>
#include <optional>
#include <sstream>

namespace prnhost {

TicketFileError::TicketFileError(const std::string& source, int line, const std::string& reason)
    : std::runtime_error(line > 0 ? source + ":" + std::to_string(line) + ": " + reason
                                  : source + ": " + reason),
      m_source(source),
      m_line(line),
      m_reason(reason) {}

namespace {

struct Token {
    std::string text;
    bool quoted = false;
};

class LineParser {
public:
    LineParser(const std::string& source, int line) : m_source(source), m_line(line) {}

    [[noreturn]] void Fail(const std::string& reason) const {
        throw TicketFileError(m_source, m_line, reason);
    }

    // Splits a line into tokens: blanks and commas separate, "..." quotes
    // (with \" \\ \n \t \r \xHH), # outside quotes starts a comment.
    std::vector<Token> Tokenize(const std::string& line) const {
        std::vector<Token> tokens;
        std::size_t i = 0;
        const std::size_t n = line.size();
        while (i < n) {
            const char c = line[i];
            if (c == ' ' || c == '\t' || c == ',' || c == '\r') {
                ++i;
                continue;
            }
            if (c == '#') break;
            Token t;
            if (c == '"') {
                t.quoted = true;
                ++i;
                bool closed = false;
                while (i < n) {
                    char d = line[i++];
                    if (d == '"') {
                        closed = true;
                        break;
                    }
                    if (d != '\\') {
                        t.text += d;
                        continue;
                    }
                    if (i >= n) break;
                    const char e = line[i++];
                    switch (e) {
                        case '"':
                            t.text += '"';
                            break;
                        case '\\':
                            t.text += '\\';
                            break;
                        case 'n':
                            t.text += '\n';
                            break;
                        case 't':
                            t.text += '\t';
                            break;
                        case 'r':
                            t.text += '\r';
                            break;
                        case 'x': {
                            if (i + 2 > n || !std::isxdigit(static_cast<unsigned char>(line[i])) ||
                                !std::isxdigit(static_cast<unsigned char>(line[i + 1])))
                                Fail("\\x needs two hex digits");
                            t.text += static_cast<char>(std::stoi(line.substr(i, 2), nullptr, 16));
                            i += 2;
                            break;
                        }
                        default:
                            Fail(std::string("unknown escape \\") + e + " in a quoted string");
                    }
                }
                if (!closed) Fail("unterminated quoted string");
                if (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '\r')
                    Fail("a quoted string must be followed by a blank");
            } else {
                while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != ',' && line[i] != '\r') {
                    if (line[i] == '"') Fail("a quote inside an unquoted word: " + line.substr(i));
                    t.text += line[i++];
                }
            }
            tokens.push_back(std::move(t));
        }
        return tokens;
    }

    int64_t Integer(const Token& t, int64_t min, int64_t max, const char* what) const {
        if (t.quoted || t.text.empty()) Fail("'" + t.text + "' is not " + what);
        errno = 0;
        char* end = nullptr;
        const long long v = std::strtoll(t.text.c_str(), &end, 0);
        if (*end != '\0' || errno == ERANGE || v < min || v > max) Fail("'" + t.text + "' is not " + what);
        return v;
    }

    double Real(const Token& t) const {
        if (t.quoted || t.text.empty()) Fail("'" + t.text + "' is not a double");
        errno = 0;
        char* end = nullptr;
        const double v = std::strtod(t.text.c_str(), &end);
        if (*end != '\0' || (errno == ERANGE && std::isinf(v))) Fail("'" + t.text + "' is not a double");
        return v;
    }

    std::string Bytes(const Token& t) const {
        if (t.quoted && t.text.empty()) return {};
        const std::string& h = t.text;
        if (t.quoted || h.size() % 2 != 0) Fail("'" + h + "' is not an even run of hex digits");
        std::string out;
        for (std::size_t i = 0; i < h.size(); i += 2) {
            if (!std::isxdigit(static_cast<unsigned char>(h[i])) ||
                !std::isxdigit(static_cast<unsigned char>(h[i + 1])))
                Fail("'" + h + "' is not an even run of hex digits");
            out += static_cast<char>(std::stoi(h.substr(i, 2), nullptr, 16));
        }
        return out;
    }

    TicketValue Value(int type, const Token& t) const {
        switch (type) {
            case PARAM_TYPE_INT:
                return TicketValue::Int(
                    static_cast<int>(Integer(t, std::numeric_limits<int32_t>::min(),
                                             std::numeric_limits<int32_t>::max(), "an int (32-bit signed)")));
            case PARAM_TYPE_UINT:
                return TicketValue::UInt(static_cast<uint32_t>(
                    Integer(t, 0, std::numeric_limits<uint32_t>::max(), "a uint (32-bit unsigned)")));
            case PARAM_TYPE_DOUBLE:
                return TicketValue::Double(Real(t));
            case PARAM_TYPE_STRING:
                return TicketValue::String(t.text);
            default:
                return TicketValue::Bytes(Bytes(t));
        }
    }

private:
    const std::string& m_source;
    int m_line;
};

struct Operation {
    int line = 0;
    bool info = false;  // scope 5 of the job's model, resolved after the text
    TicketAddress address;
    int index = -1;  // element line: its index; whole key: -1
    bool list = false;
    std::vector<TicketValue> values;
};

constexpr const char* kModelKey = "Output/Prn/Printer/Model";

Operation ParseLine(const LineParser& p, const std::vector<Token>& tokens, int line,
                    const TicketScopes& scopes) {
    if (tokens.size() < 3)
        p.Fail("expected '<scope> <key> <type> <value>' (for example: job Output/Prn/Printer/Model int 131)");
    Operation op;
    op.line = line;

    const std::string& scope = tokens[0].text;
    if (tokens[0].quoted) p.Fail("the scope must not be quoted");
    if (scope == "system") {
        op.address.scope = 0;
        op.address.handle = 0;
    } else if (scope == "job") {
        op.address.scope = 3;
        op.address.handle = scopes.jobHandle;
    } else if (scope == "info") {
        op.info = true;
        op.address.scope = 5;
    } else {
        const std::size_t colon = scope.find(':');
        if (colon == std::string::npos)
            p.Fail("unknown scope '" + scope +
                   "' (expected system, job, info, info:<model> or <scope>:<handle>)");
        const std::string left = scope.substr(0, colon);
        const Token handle{scope.substr(colon + 1), false};
        op.address.handle =
            static_cast<int>(p.Integer(handle, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max(), "a handle (32-bit int)"));
        if (left == "info") {
            op.address.scope = 5;
        } else {
            op.address.scope = static_cast<int>(
                p.Integer(Token{left, false}, std::numeric_limits<int32_t>::min(),
                          std::numeric_limits<int32_t>::max(), "a scope number (32-bit int)"));
        }
    }

    std::string key = tokens[1].text;
    if (!key.empty() && key.back() == ']') {
        const std::size_t open = key.rfind('[');
        if (open == std::string::npos) p.Fail("']' without '[' in the key '" + key + "'");
        op.index =
            static_cast<int>(p.Integer(Token{key.substr(open + 1, key.size() - open - 2), false}, 0,
                                       std::numeric_limits<int32_t>::max(), "an element index (0 or more)"));
        key.erase(open);
    } else if (key.find('[') != std::string::npos) {
        p.Fail("'[' without ']' in the key '" + key + "'");
    }
    if (key.empty()) p.Fail("empty key");
    op.address.key = key;

    std::string type = tokens[2].text;
    if (tokens[2].quoted) p.Fail("the type must not be quoted");
    if (type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0) {
        op.list = true;
        type.erase(type.size() - 2);
    }
    int code = 0;
    if (type == "int")
        code = PARAM_TYPE_INT;
    else if (type == "uint")
        code = PARAM_TYPE_UINT;
    else if (type == "double")
        code = PARAM_TYPE_DOUBLE;
    else if (type == "string")
        code = PARAM_TYPE_STRING;
    else if (type == "bytes")
        code = PARAM_TYPE_BYTES;
    else
        p.Fail("unknown type '" + tokens[2].text +
               "' (expected int, uint, double, string or bytes, or a list such as int[])");

    const std::size_t count = tokens.size() - 3;
    if (op.list) {
        if (op.index >= 0)
            p.Fail("an element line (" + tokens[1].text + ") takes a single value, not a list");
    } else if (count != 1) {
        p.Fail(
            type + " takes exactly one value, found " + std::to_string(count) +
            (count > 1 ? " (quote a string with blanks, or write a list type such as " + type + "[])" : ""));
    }
    for (std::size_t i = 3; i < tokens.size(); ++i) op.values.push_back(p.Value(code, tokens[i]));
    return op;
}

}  // namespace

void ApplyTicketText(const std::string& text, const std::string& source, TicketStore& store,
                     const TicketScopes& scopes) {
    std::vector<Operation> ops;
    std::istringstream in(text);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        const LineParser parser(source, number);
        for (std::size_t at = line.find("${"); at != std::string::npos; at = line.find("${", at)) {
            const std::size_t end = line.find('}', at);
            const std::string name = end == std::string::npos ? "" : line.substr(at + 2, end - at - 2);
            const auto it = scopes.variables.find(name);
            if (it == scopes.variables.end()) {
                std::string known;
                for (const auto& [n, v] : scopes.variables) known += (known.empty() ? "" : ", ") + n;
                parser.Fail("unknown variable '" +
                            line.substr(at, end == std::string::npos ? 2 : end - at + 1) +
                            "' (known: " + (known.empty() ? "none" : known) + ")");
            }
            line.replace(at, end - at + 1, it->second);
            at += it->second.size();
        }
        const std::vector<Token> tokens = parser.Tokenize(line);
        if (tokens.empty()) continue;
        ops.push_back(ParseLine(parser, tokens, number, scopes));
    }

    // The model that "info" lines address: the last model set by this text,
    // else the one already in the store.
    std::optional<int> model;
    if (const TicketValue* v = store.Get({3, scopes.jobHandle, kModelKey}); v && v->type == PARAM_TYPE_INT)
        model = static_cast<int>(v->integer);
    for (const Operation& op : ops)
        if (!op.info && op.address.scope == 3 && op.address.handle == scopes.jobHandle &&
            op.address.key == kModelKey && op.index <= 0 && op.values.size() == 1 &&
            op.values[0].type == PARAM_TYPE_INT)
            model = static_cast<int>(op.values[0].integer);
    for (Operation& op : ops) {
        if (!op.info) continue;
        if (!model)
            throw TicketFileError(source, op.line,
                                  "the scope 'info' needs the job's Output/Prn/Printer/Model; "
                                  "set it or write info:<model>");
        op.address.handle = *model;
    }

    for (const Operation& op : ops) {
        if (op.list)
            store.SetList(op.address, op.values);
        else
            store.Set(op.address, op.index, op.values[0]);
    }
}

void ApplyTicketFile(const std::string& path, TicketStore& store, const TicketScopes& scopes) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw TicketFileError(path, 0, std::string("cannot open the ticket file: ") + std::strerror(errno));
    std::ostringstream text;
    text << in.rdbuf();
    if (in.bad()) throw TicketFileError(path, 0, "cannot read the ticket file");
    ApplyTicketText(text.str(), path, store, scopes);
}

}  // namespace prnhost
