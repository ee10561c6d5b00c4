#pragma once
#include "VeskarModel/AppModel.h"

#include <QUrl>
#include <QWidget>

class LinkButton;

// The intro's first planning page: the planning area introduced with the
// sample board, three rows, and a link to the vendor's page about it (shown
// when the program knows the vendor's site) beside the line saying when
// boards go online.
class MeetWendlePage : public QWidget {
    Q_OBJECT
public:
    // The key the page is registered under for the intro.
    static inline const QString viewKey = QStringLiteral("meetWendle");
    static inline const QString linkTitle = QStringLiteral("See how wendle works \u2197");
    // The line saying when boards go online.
    static inline const QString onlineLine = QStringLiteral("Boards go online only when you share one or paste a web link.");

    explicit MeetWendlePage(AppModel& model, QWidget* parent = nullptr);
    // The vendor's page about the planning area: https on the vendor's site;
    // none where the program has no site.
    static std::optional<QUrl> aboutPage();
    // The link; none without the vendor's site.
    LinkButton* link() const { return link_; }

private:
    LinkButton* link_ = nullptr;
};
