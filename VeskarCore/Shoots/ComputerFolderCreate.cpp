#include "VeskarCore/Shoots/ComputerFolderCreate.h"

#include "Common/PlatformWords.h"
#include "Common/Text.h"
#include "VeskarCore/Catalog/Catalog.h"
#include "VeskarCore/Files/ReadOnlyFile.h"
#include "VeskarCore/Folders/ShootError.h"
#include "VeskarCore/Shoots/ShootFolderMaking.h"
#include "VeskarCore/Shoots/ShootsLog.h"

#include <QUuid>
#include <exception>

namespace ComputerFolders {

Root create(const QString& name, Place place, Catalog& catalog, bool userConfirmed) {
    using NewShoot::ShootError;
    if (place == Place::chosen)
        throw ShootError(ShootError::Kind::wrongPlace, QStringLiteral("Not created: a new folder goes in Pictures or Desktop."));
    if (!userConfirmed)
        throw ShootError(ShootError::Kind::notConfirmed, NewShoot::notConfirmedText());
    // The stored list is read (or set aside) before anything is made: a catalog
    // that cannot read it leaves no folder behind for a retry to refuse.
    rootsToChange(catalog);
    if (const auto problem = nameProblem(name, place))
        throw ShootError(ShootError::Kind::badName, problem->sentence, problem->subject);

    const QString trimmed = Text::trimmed(name);
    const QString where = rawValue(place);
    const QString parent = folder(place);
    auto parentFacts = ReadOnlyFile::info(parent);
    // Pictures or Desktop made here stays whatever stops the new folder later:
    // every refusal after it says so.
    qsizetype madeAbove = 0;
    if (!parentFacts) {
        // A bare home has no Pictures or Desktop folder yet: it is made where the
        // desktop's user folders go (as the desktop's own set-up of them would),
        // when its folder is there and inside the home.
        const QString above = parent.section(u'/', 0, -2);
        const auto aboveFacts = ReadOnlyFile::info(above);
        const QString home = ComputerFolders::home();
        if (aboveFacts && aboveFacts->kind == ReadOnlyFile::Info::Kind::directory &&
            (above == home || above.startsWith(home + u'/')) && !ReadOnlyFile::writeFenceProblem(parent, home)) {
            try {
                ShootFolderMaking::makeOne(parent, where);
                madeAbove = 1;
            } catch (const std::exception& e) {
                qCWarning(shootsLog) << "couldn't make the user folder" << parent << e.what();
            }
            parentFacts = ReadOnlyFile::info(parent);
        }
    }
    if (!parentFacts || parentFacts->kind != ReadOnlyFile::Info::Kind::directory)
        throw ShootError(ShootError::Kind::missing,
                         QStringLiteral("Not created: there's no ") + where + QStringLiteral(" folder on this ") +
                             PlatformWords::computer + u'.' + ShootFolderMaking::madeSoFar(madeAbove),
                         parent, madeAbove);

    const QString target = ReadOnlyFile::standardizedPath(parent + u'/' + trimmed);
    const qsizetype slash = target.lastIndexOf(u'/');
    if (target.left(slash) != parent || target.mid(slash + 1) != trimmed || ReadOnlyFile::info(target)) {
        throw ShootError(ShootError::Kind::outside,
                         QStringLiteral("Refused: ") + trimmed + QStringLiteral(" isn't a new folder directly in ") +
                             where + u'.' + ShootFolderMaking::madeSoFar(madeAbove),
                         trimmed, madeAbove);
    }
    if (const auto problem = ReadOnlyFile::writeFenceProblem(target, parent))
        throw ShootError(ShootError::Kind::fenced,
                         NewShoot::notMadeStart() + problem->sentence + ShootFolderMaking::madeSoFar(madeAbove), trimmed,
                         madeAbove);
    ShootFolderMaking::makeOne(target, where, madeAbove);

    const auto made = ReadOnlyFile::info(target);
    if (!made || made->kind != ReadOnlyFile::Info::Kind::directory)
        throw ShootError(ShootError::Kind::notMade,
                         trimmed + QStringLiteral(" wasn't made in ") + where + u'.' + ShootFolderMaking::madeSoFar(madeAbove),
                         target, madeAbove);

    const Root root{
        .id = QUuid::createUuid().toString(QUuid::WithoutBraces).toUpper(),
        .path = target,
        .fileID = made->fileID,
        .place = place,
        .fileBirthNs = made->birthNs,
    };
    try {
        registerRoot(root, catalog);
    } catch (const Catalog::CatalogError& e) {
        // The folder (and Pictures or Desktop made for it) stays: the catalog's
        // refusal says so and stays the catalog's.
        const QString message = e.message().endsWith(u'.') ? e.message() : e.message() + u'.';
        throw Catalog::CatalogError(message + ShootFolderMaking::madeSoFar(madeAbove + 1), e.kind(), e.resultCode());
    }
    return root;
}

}  // namespace ComputerFolders
