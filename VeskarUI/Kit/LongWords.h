#pragma once
#include <QTextOption>

class QString;
class QTextDocument;

// Text wraps at word boundaries, and a word wider than its line anywhere. The
// layout finds that a word is too wide by measuring it to its end, again for
// each line it breaks it into: a word of thousands of letters with no place
// to break (a pasted code, a blob of letters) took time growing with its
// square, the window frozen for seconds or minutes. While the document holds
// such a word it wraps anywhere throughout: the word breaks where it broke
// before, though it now starts on the line of the words before it, and other
// words may break at a line's end too. Once none is left, it wraps at word
// boundaries again.
void wrapLongWordsAnywhere(QTextDocument& document);
// The same for plain text laid out line by line (a QTextLayout's option):
// anywhere while it holds such a word, else at word boundaries or anywhere.
QTextOption::WrapMode longWordsWrapMode(const QString& text);
// `text` with a break opportunity (a zero-width space) before every character
// of a run of letters past its first `run`, for a label, which wraps only
// where a line may break: such a run (a long number, a file name typed as a
// name) would widen the label, and what holds it, past its edge.
QString withBreaksInLongRuns(const QString& text, int run);
