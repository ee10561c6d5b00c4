/*
 * Builds the intro page that presents the planning area: header, sample board, feature rows, and a
 * foot with an optional web link beside the line about going online. The link exists only if
 * aboutPage() can make an address from the vendor's site name, and a click goes through the
 * model's desktop hook.
 */
#include "VeskarApp/Wendle/MeetWendlePage.h"

#include "VeskarApp/Wendle/SampleBoard.h"
#include "VeskarApp/Wendle/WendleIntroParts.h"
#include "VeskarModel/IntroExtras.h"
#include "VeskarUI/Kit/LinkButton.h"
#include "VeskarUI/Settings/SettingsTexts.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

std::optional<QUrl> MeetWendlePage::aboutPage() {
    const QString site = SettingsTexts::vendor().siteName;
    if (site.isEmpty()) return std::nullopt;
    QUrl page;
    page.setScheme(QStringLiteral("https"));
    // Strict mode refuses a name with characters a host cannot have: "example.org/x" leaves the
    // host empty and so gives no page. QUrl lowercases the host, hence the comparison with the
    // lowercased name below.
    page.setHost(site, QUrl::StrictMode);
    page.setPath(QStringLiteral("/wendle"));
    // Only a plain host name makes a page: nothing else of the setting reaches the browser.
    if (!page.isValid() || page.host().isEmpty() || page.host() != site.toLower()) return std::nullopt;
    return page;
}

MeetWendlePage::MeetWendlePage(AppModel& model, QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("meetWendlePage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    column->addWidget(WendleIntroParts::meetHeader(QStringLiteral("INCLUDED WITH VESKAR"), 5, this));
    column->addWidget(new SampleBoard(520, this));
    column->addWidget(WendleIntroParts::featureRows(
        WendleIntroParts::meetFeatures({QStringLiteral("sidebar.left"), QStringLiteral("Always one click away."),
                                        QStringLiteral("Bottom of the sidebar: Veskar Wendle.")}),
        12.5, 7, this));

    auto* foot = new QHBoxLayout;
    foot->setSpacing(12);
    if (const std::optional<QUrl> page = aboutPage()) {
        link_ = new LinkButton(linkTitle, 12, this);
        link_->setObjectName(QStringLiteral("howItWorks"));
        // The model may be gone before this page is; a click then does nothing, as it does when no
        // hook is set.
        const QPointer<AppModel> weak(&model);
        connect(link_, &LinkButton::clicked, this, [weak, url = *page] {
            if (weak && weak->hooks().desktop.openWebPage) weak->hooks().desktop.openWebPage(url);
        });
        foot->addWidget(link_, 0, Qt::AlignVCenter);
    }
    QLabel* online = WendleIntroParts::secondaryLine(
        IntroExtras::online.value_or(onlineLine), 12,
        this);
    online->setObjectName(QStringLiteral("onlineLine"));
    // The stretch gives this line all the width the link leaves, or the whole foot when there is
    // no link.
    foot->addWidget(online, 1, Qt::AlignVCenter);
    column->addLayout(foot);
}
