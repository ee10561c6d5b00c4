#pragma once
#include <QByteArray>
#include <QLocale>
#include <QString>

// The work of veskar-picture-words: reading the words in pictures with
// Tesseract, in this process only.
namespace WordProbe {

// Loads the recogniser: the fast English model, and the user's language too
// when its model is installed; the LSTM engine; no dictionary correction.
// False when no model could be loaded.
bool setUp();
// The models setUp loads from `folder`, as Tesseract's "+"-joined list:
// "eng", then those of the locale's language that are installed, its own
// model before its split ones ("chi_sim", "deu_latf"), in name order.
QByteArray languages(const QString& folder, const QLocale& locale);
// The words in the picture's bytes, text lines joined by single spaces;
// empty when the bytes are not a picture this process may decode.
QString read(const QByteArray& picture);
// Answers requests on `in` on `out` until `in` closes (0) or fails (1).
int serve(int in, int out);

}  // namespace WordProbe
