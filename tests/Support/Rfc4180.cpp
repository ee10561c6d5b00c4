/*
 * Reads CSV text strictly, character by character, into rows of fields; text with misplaced quotes
 * or no final newline gives no rows at all, just as empty text does.
 */
#include "Support/Rfc4180.h"

namespace Rfc4180 {

std::vector<QStringList> parse(const QString& text) {
    std::vector<QStringList> rows;
    QStringList row;
    QString field;
    qsizetype i = 0;
    const qsizetype n = text.size();
    if (n == 0 || text.back() != u'\n') return {};
    while (i < n) {
        if (text[i] == u'"') {
            ++i;
            while (true) {
                if (i >= n) return {};
                if (text[i] == u'"') {
                    // A doubled quote stands for one: "a""b" gives a"b.
                    if (i + 1 < n && text[i + 1] == u'"') {
                        field += u'"';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                field += text[i++];
            }
            if (i >= n || (text[i] != u',' && text[i] != u'\n')) return {};
        } else {
            while (i < n && text[i] != u',' && text[i] != u'\n') {
                if (text[i] == u'"') return {};
                field += text[i++];
            }
        }
        row.push_back(field);
        field.clear();
        // The index is in range: an unquoted field stops at the final newline at the latest, and a
        // quoted one was checked above.
        if (text[i] == u'\n') {
            rows.push_back(row);
            row.clear();
        }
        ++i;
    }
    return rows;
}

}  // namespace Rfc4180
