#pragma once
#include <memory>

namespace wendle {

class HelperDocumentReader;

// What another feature reaches of the documents: the document reader's
// copies, shared, so that its PDFs are parsed by the same few helpers. Asked
// on the model's thread; the reader itself is used from any thread.
class DocumentReaderSource {
public:
    virtual std::shared_ptr<HelperDocumentReader> documentReader() = 0;

protected:
    ~DocumentReaderSource() = default;
};

}  // namespace wendle
