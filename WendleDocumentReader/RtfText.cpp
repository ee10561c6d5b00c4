/*
 * Turns RTF bytes into plain text in one forward pass. The loop in run splits the input into group
 * braces, control words and plain bytes; control hands each backslash sequence to symbol or word_.
 * Plain bytes wait in bytes_ until flush decodes them in the code page, while characters known by
 * number or name go straight to out_, after a flush, so that both kinds keep the document's order.
 * What a group changes in its state is undone at its closing brace.
 */
#include "WendleDocumentReader/RtfText.h"

#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QSet>
#include <QStringDecoder>
#include <vector>

namespace RtfText {

namespace {

// What a group inherits from the one around it.
struct RtfGroupState {
    // Copied into inner groups at each opening brace, so everything nested in a skipped
    // destination is skipped as well.
    bool skipped = false;  // inside a destination that holds no document text
    int unicodeSkip = 1;   // \ucN: characters after \uN standing in for it
};

// Destinations whose text is not the document's.
bool rtfSkippedDestination(const QByteArray& word) {
    // These names count only as the first control word of a group; word_ checks that before it
    // asks here.
    static const QSet<QByteArray> skipped{
        "fonttbl", "colortbl", "stylesheet", "info", "pict", "object", "objdata", "themedata", "colorschememapping",
        "datastore", "latentstyles", "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "fldinst",
        "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote", "filetbl",
        "revtbl", "bkmkstart", "bkmkend", "nonshppict", "shppict", "pgdsctbl", "listtext", "pntext", "pntxta", "pntxtb",
        "mmathPict", "userprops", "docvar", "xe", "tc", "private", "template", "annotation", "atnid", "atnauthor"};
    return skipped.contains(word);
}

class RtfScanner {
public:
    explicit RtfScanner(const QByteArray& rtf) : in_(rtf) {}

    std::optional<QString> run() {
        if (!in_.startsWith("{\\rtf")) return std::nullopt;
        std::vector<RtfGroupState> groups;
        RtfGroupState state;
        while (at_ < in_.size() && out_.size() < DocumentReaderLine::kMostCharacters) {
            const char c = in_[at_++];
            if (c == '{') {
                // The stack holds one saved state for each open group: with kDeepestGroup at 1000,
                // the 1001st nested brace refuses the document.
                if (int(groups.size()) >= kDeepestGroup) return std::nullopt;
                groups.push_back(state);
                destinationNext_ = true;
            } else if (c == '}') {
                if (groups.empty()) break;  // the document's own group has ended
                // The text gathered in the group is decoded before the outer state returns.
                flush();
                state = groups.back();
                groups.pop_back();
                destinationNext_ = false;
            } else if (c == '\\') {
                control(state);
            } else if (c == '\r' || c == '\n') {
                // Line ends in the source are layout, not text. They leave destinationNext_ as it
                // is, so a destination word may stand on the line after its brace.
                continue;
            } else {
                destinationNext_ = false;
                if (!state.skipped) textByte(c);
            }
        }
        flush();
        // The loop checks only out_, and the last flush can carry it past the bound, hence the
        // cut.
        return out_.left(DocumentReaderLine::kMostCharacters);
    }

private:
    void control(RtfGroupState& state) {
        if (at_ >= in_.size()) return;
        const char c = in_[at_];
        // Read and cleared at once: only the first control after an opening brace can name a
        // destination.
        const bool first = destinationNext_;
        destinationNext_ = false;
        if (!isLetter(c)) {
            ++at_;
            symbol(c, state, first);
            return;
        }
        QByteArray word;
        while (at_ < in_.size() && isLetter(in_[at_]) && word.size() < 32) word += in_[at_++];
        std::optional<int> parameter;
        const qsizetype numberStart = at_;
        if (at_ < in_.size() && in_[at_] == '-') ++at_;
        while (at_ < in_.size() && in_[at_] >= '0' && in_[at_] <= '9' && at_ - numberStart < 11) ++at_;
        if (at_ > numberStart) {
            bool ok = false;
            const long long n = in_.mid(numberStart, at_ - numberStart).toLongLong(&ok);
            // Up to 11 characters, sign included, are read, so 9999999999 gets this far; out of
            // range, it leaves the word without a parameter.
            if (ok && n >= -2'147'483'647 && n <= 2'147'483'647) parameter = int(n);
        }
        // One space after a control word only ends it and is not text; a second one is.
        if (at_ < in_.size() && in_[at_] == ' ') ++at_;
        word_(word, parameter, state, first);
    }

    void symbol(char c, RtfGroupState& state, bool first) {
        switch (c) {
        case '\'': {
            const bool ok = at_ + 2 <= in_.size();
            const QByteArray hex = ok ? in_.mid(at_, 2) : QByteArray();
            at_ += ok ? 2 : 0;
            bool parsed = false;
            const int byte = hex.toInt(&parsed, 16);
            // In a skipped group the byte is dropped without using up toSkip_. Elsewhere \'e9 adds
            // byte 0xE9, which becomes é in windows-1252.
            if (parsed && !state.skipped && !skipOne()) bytes_ += char(byte);
            return;
        }
        case '*':
            if (first) state.skipped = true;
            return;
        case '\\':
        case '{':
        case '}':
            if (!state.skipped) textByte(c);
            return;
        case '~':
            if (!state.skipped) character(QChar(0x00A0));
            return;
        case '_':
            if (!state.skipped) character(QChar(u'-'));
            return;
        case '\n':
        case '\r':
            // A backslash right before a line end means the same as \par.
            if (!state.skipped) character(QChar(u'\n'));
            return;
        default:
            return;  // \- (a hyphen where a word may break), \: and the rest show nothing
        }
    }

    void word_(const QByteArray& word, std::optional<int> parameter, RtfGroupState& state, bool first) {
        if (first && rtfSkippedDestination(word)) {
            state.skipped = true;
            return;
        }
        if (word == "ansicpg" && parameter) {
            // Bytes gathered so far belong to the former code page and must be decoded before it
            // changes.
            flush();
            codePage_ = *parameter;
            return;
        }
        if (word == "uc" && parameter) {
            // Kept in the group's state, so the former count returns at the closing brace.
            state.unicodeSkip = std::clamp(*parameter, 0, 16);
            return;
        }
        if (state.skipped) return;
        if (word == "u" && parameter) {
            const int unit = *parameter < 0 ? *parameter + 65536 : *parameter;
            if (unit >= 0 && unit <= 0xFFFF) character(QChar(char16_t(unit)));
            toSkip_ = state.unicodeSkip;
            return;
        }
        static const QHash<QByteArray, char16_t> characters{
            {"par", u'\n'},      {"line", u'\n'},      {"sect", u'\n'},      {"page", u'\n'},     {"row", u'\n'},
            {"tab", u'\t'},      {"cell", u'\t'},      {"emdash", u'\u2014'}, {"endash", u'\u2013'},
            {"bullet", u'\u2022'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'},
            {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'}, {"qmspace", u'\u2005'},
        };
        const auto found = characters.find(word);
        if (found != characters.end()) character(QChar(found.value()));
    }

    // A character after \uN that stands in for it: skipped.
    bool skipOne() {
        if (toSkip_ <= 0) return false;
        --toSkip_;
        return true;
    }

    void textByte(char c) {
        if (skipOne()) return;
        bytes_ += c;
    }

    void character(QChar c) {
        // The waiting bytes come earlier in the document than c, so they go out first.
        flush();
        toSkip_ = 0;
        out_ += c;
    }

    // The bytes gathered so far, in the document's code page.
    void flush() {
        if (bytes_.isEmpty()) return;
        QStringDecoder decoder(codePageName().constData());
        // A code page name that Qt has no decoder for falls back to Latin-1, where each byte gives
        // one character.
        out_ += decoder.isValid() ? decoder.decode(bytes_) : QString::fromLatin1(bytes_);
        bytes_.clear();
    }

    QByteArray codePageName() const {
        if (codePage_ == 65001) return "UTF-8";
        if (codePage_ == 10000) return "macintosh";
        if (codePage_ == 932) return "Shift_JIS";
        if (codePage_ == 936) return "GBK";
        if (codePage_ == 949) return "EUC-KR";
        if (codePage_ == 950) return "Big5";
        // The East Asian pages above also lie in this range, so they must be tested first.
        if (codePage_ >= 874 && codePage_ <= 1258) return "windows-" + QByteArray::number(codePage_);
        return "windows-1252";
    }

    static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

    // A reference, not a copy: the bytes must outlive the scanner, as they do in read.
    const QByteArray& in_;
    qsizetype at_ = 0;
    QString out_;
    QByteArray bytes_;
    int codePage_ = 1252;
    int toSkip_ = 0;
    bool destinationNext_ = false;
};

}  // namespace

std::optional<QString> read(const QByteArray& rtf) { return RtfScanner(rtf).run(); }

}  // namespace RtfText
