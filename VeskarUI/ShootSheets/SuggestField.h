#pragma once
#include "VeskarUI/ShootSheets/SuggestionMenu.h"

#include <QWidget>
#include <vector>

class QLineEdit;
class QVBoxLayout;

// A text field with a menu of suggestions under it. Typing opens the menu (a
// text set by a pick or by the caller does not); the down and up arrows move
// the highlight, Escape closes the menu (all three stop at the field), and
// Return picks the highlighted row of an open menu and otherwise goes on to
// the sheet. The typed text belongs to the caller: it hears every change.
class SuggestField : public QWidget {
    Q_OBJECT
public:
    QLineEdit* edit() const { return edit_; }
    SuggestionMenu* menu() const { return menu_; }
    bool isOpen() const { return open_; }
    int highlight() const { return highlight_; }
    QString text() const;
    // The caller's text; the menu stays as it is.
    void setText(const QString& text);
    // Picks the row at the index, as a click would.
    void pickRow(int index);

signals:
    void textChanged(const QString& text);

protected:
    SuggestField(const QString& placeholder, bool opensOnFocus, bool open, QWidget* parent);
    virtual std::vector<SuggestionMenu::Row> rows() const = 0;
    virtual QString menuHeading() const { return {}; }
    virtual void pick(int index) = 0;
    // The lines under the field, after every change.
    virtual void refreshBelow() {}
    // Shows the menu again from the current text and state.
    void refresh();
    void close();
    // A pick's own change of the text.
    void setPicked(const QString& text);
    bool eventFilter(QObject* watched, QEvent* event) override;
    QVBoxLayout* column() const { return column_; }

private:
    void opened();
    QVBoxLayout* column_;
    QLineEdit* edit_;
    SuggestionMenu* menu_;
    bool opensOnFocus_;
    bool open_;
    int highlight_ = 0;
};
