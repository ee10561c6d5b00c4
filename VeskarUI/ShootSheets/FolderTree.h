#pragma once
#include <QString>
#include <QWidget>
#include <cstdint>
#include <optional>
#include <vector>

class QVBoxLayout;

// Folders drawn as an indented tree: which already exist, which will be made,
// and how many of a card's files go into each. It draws exactly the lines it is
// given; the sheets work the lines out.
class FolderTree : public QWidget {
    Q_OBJECT
public:
    struct Line {
        QString path;  // absolute; also the row's identity
        std::optional<QString> name;
        bool exists = false;
        bool placeholder = false;  // a name the user has not typed yet
        bool bold = false;
        std::optional<int64_t> files;
        bool operator==(const Line&) const = default;
    };
    // How a row's name is coloured.
    enum class Tone { primary, secondary, blue };

    explicit FolderTree(QWidget* parent = nullptr);
    void setLines(const QString& base, const std::vector<Line>& lines);

    // Pieces of the path less pieces of the base less one: 0 for a direct child of the base.
    static int depth(const QString& base, const QString& path);
    static constexpr int indentStep = 16;
    static bool hasFiles(const Line& line) { return line.files && *line.files >= 1; }
    static Tone nameTone(const Line& line);

protected:
    void changeEvent(QEvent* event) override;

private:
    QWidget* row(const QString& base, const Line& line);
    QVBoxLayout* column_;
    QString base_;
    std::vector<Line> lines_;
    bool drawn_ = false;
};
