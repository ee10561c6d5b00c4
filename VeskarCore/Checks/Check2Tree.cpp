/*
 * Turns the flat project list of a backup check into a sorted folder tree. Builder first links
 * every folder on a project's path to its parent, then node builds each folder from the bottom up,
 * with combine merging the finished children into their parent. Red status, drive names and the
 * latest change therefore rise from any depth to the top. The files at the top of the drive get a
 * node of their own, made last because it sums up the finished top-level nodes.
 */
#include "VeskarCore/Checks/Check2Tree.h"

#include "Common/Text.h"
#include "VeskarCore/Shoots/ShootListing.h"

#include <QHash>
#include <QSet>
#include <algorithm>

bool Check2Node::operator==(const Check2Node& o) const {
    // Comparing the children compares whole subtrees. A member added to Check2Node must be added
    // here too, or nodes that differ only in it count as equal.
    return path == o.path && name == o.name && status == o.status && lastChanged == o.lastChanged &&
           backedUpTo == o.backedUpTo && why == o.why && project == o.project && children == o.children;
}

namespace Check2Tree {

namespace {

// Exactly four ASCII digits.
bool isYear(const QString& name) {
    const QByteArray bytes = name.toUtf8();
    // Four bytes can also be two accented letters; the digit test turns those away.
    return bytes.size() == 4 && std::all_of(bytes.begin(), bytes.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// By the lower-cased names in code-point order (not UTF-16 units, which put
// characters beyond the basic plane before its last block), then by the names,
// then by their code points as written: a composed and a decomposed accent are
// two folders on disk and keep one order whatever order they came in.
bool caseBlindLess(const QString& a, const QString& b) {
    // Normalized after lower-casing, so the two spellings of an accent tie here and are told apart
    // only by the last step.
    const QString la = Text::nfc(Text::lower(a)), lb = Text::nfc(Text::lower(b));
    if (la != lb) return Text::plainLess(la, lb);
    if (Text::plainLess(a, b) || Text::plainLess(b, a)) return Text::plainLess(a, b);
    const auto ua = a.toUcs4(), ub = b.toUcs4();
    return std::lexicographical_compare(ua.begin(), ua.end(), ub.begin(), ub.end());
}

class Builder {
public:
    // Keeps pointers into result.projects, so the result must outlive the builder and its list
    // must not change meanwhile. Of two projects with the same path the first one counts.
    explicit Builder(const Check2Result& result) {
        for (const Check2Result::Project& p : result.projects) {
            if (projects_.contains(p.path)) continue;
            projects_.insert(p.path, &p);
            if (p.path.isEmpty()) continue;
            // Every folder on the way up is entered once under its parent;
            // "/" and "" both end the walk at the root.
            for (QString path = p.path; !path.isEmpty() && path != QStringLiteral("/");) {
                QString parent = ShootListing::parentPath(path);
                if (parent == QStringLiteral("/")) parent.clear();
                // For "2024/Ana/Day1" this enters "2024/Ana/Day1" under "2024/Ana", that under
                // "2024", and "2024" under the empty root path. The set absorbs folders that
                // several projects share.
                below_[parent].insert(path);
                if (parent.isEmpty()) break;
                path = parent;
            }
        }
    }

    const Check2Result::Project* project(const QString& path) const { return projects_.value(path, nullptr); }
    QStringList topLevel() const { return below(QString()); }

    QStringList below(const QString& path) const {
        const QSet<QString> set = below_.value(path);
        return QStringList(set.begin(), set.end());
    }

    Check2Node node(const QString& path) const {
        QStringList childPaths = below(path);
        // The paths come out of a hash set in no fixed order, so without sorting two runs could
        // give trees that compare as different.
        std::sort(childPaths.begin(), childPaths.end(), [](const QString& a, const QString& b) {
            return caseBlindLess(ShootListing::lastComponent(a), ShootListing::lastComponent(b));
        });
        std::vector<Check2Node> children;
        // The recursion ends at a folder with nothing entered below it, for which below returns an
        // empty list.
        for (const QString& c : childPaths) children.push_back(node(c));
        return combine(path, project(path), std::move(children));
    }

    static Check2Node combine(const QString& path, const Check2Result::Project* own, std::vector<Check2Node> children) {
        Check2Node n;
        n.path = path;
        n.name = ShootListing::lastComponent(path);
        int redChildren = 0;
        for (const Check2Node& c : children)
            if (c.status == Status::red) ++redChildren;
        // A folder that is no project itself has no `own` and takes its colour from its children
        // alone.
        const bool red = redChildren > 0 || (own && own->status == Status::red);
        n.status = red ? Status::red : Status::green;

        QStringList drives = own ? own->backedUpTo : QStringList();
        for (const Check2Node& c : children) drives << c.backedUpTo;
        drives.removeDuplicates();
        Text::sortPlain(drives);
        n.backedUpTo = drives;

        if (own) n.lastChanged = own->lastChanged;
        for (const Check2Node& c : children)
            if (c.lastChanged && (!n.lastChanged || *c.lastChanged > *n.lastChanged)) n.lastChanged = c.lastChanged;

        if (red) {
            // The project's own reason wins over the count. The count covers direct children only:
            // two red children with ten red folders below them give "2 not backed up".
            if (own && own->why) n.why = own->why;
            else if (redChildren > 0) n.why = QString::number(redChildren) + QStringLiteral(" not backed up");
        }
        if (own) n.project = *own;
        if (!children.empty()) n.children = std::move(children);
        return n;
    }

private:
    QHash<QString, const Check2Result::Project*> projects_;
    QHash<QString, QSet<QString>> below_;
};

}  // namespace

std::vector<Check2Node> tree(const Check2Result& result) {
    const Builder builder(result);
    QStringList top = builder.topLevel();
    std::sort(top.begin(), top.end(), [](const QString& a, const QString& b) {
        const bool ya = isYear(a), yb = isYear(b);
        if (ya != yb) return ya;
        // Four-digit names sort as text just as they do as numbers, so the greater string is the
        // newer year.
        if (ya) return a > b;
        return caseBlindLess(a, b);
    });
    std::vector<Check2Node> nodes;
    for (const QString& t : top) nodes.push_back(builder.node(t));

    if (const Check2Result::Project* loose = builder.project(QString())) {
        // Over the loose files and everything below the top.
        Check2Node n = Builder::combine(QString(), loose, nodes);
        n.name = QStringLiteral("(top level)");
        // These nodes already stand beside this one in the list; as its children they would appear
        // twice.
        n.children.reset();
        // combine has turned the node red if any top-level folder is. Status and reason go back to
        // those of the loose files, while the drives and the latest change keep covering the whole
        // drive.
        n.status = loose->status;
        n.why = loose->why;
        nodes.push_back(std::move(n));
    }
    return nodes;
}

}  // namespace Check2Tree
