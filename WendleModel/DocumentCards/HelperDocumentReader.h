#pragma once
#include "Common/HelperPool.h"
#include "WendleDocumentReader/DocumentReaderLine.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <functional>
#include <optional>

namespace wendle {

// Reads documents through a few copies of the helper program
// veskar-document-reader: the text of a document, a PDF's pages with their
// links, one page drawn. A copy that crashes or passes the time limit is
// ended (the request gives none) and a fresh copy takes the next request.
// Thread-safe; called off the GUI thread.
class HelperDocumentReader final {
public:
    static constexpr double kTimeLimit = 30;
    static constexpr int kCopies = 2;
    using Abandon = std::function<bool()>;

    // $VESKAR_DOCUMENT_READER when set, else veskar-document-reader beside the program.
    static QString programPath();

    explicit HelperDocumentReader(QString program = programPath(), double timeLimitSeconds = kTimeLimit,
                                  int copies = kCopies);

    std::optional<QString> text(const QString& path, const Abandon& abandon = {});
    std::optional<DocumentReaderLine::Pages> pages(const QString& path, const Abandon& abandon = {});
    // The page drawn `width` pixels wide (at most kWidestPage), opaque.
    std::optional<QImage> page(const QString& path, int index, int width, const Abandon& abandon = {});
    int started() const { return helpers_.started(); }

private:
    // The answer's last line, its payload gathered in `pieces`; none (said in the log) when there is none.
    std::optional<QByteArray> answer(const DocumentReaderLine::Request& request, DocumentReaderLine::Answer& pieces,
                                     const Abandon& abandon);

    HelperPool helpers_;
};

}  // namespace wendle
