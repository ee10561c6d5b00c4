#pragma once
#include <QString>
#include <exception>
#include <string>

// Where Veskar keeps its own files: the application-support folder, the
// catalog inside it, the test catalog and the substitute home folder used
// against fake test volumes. All paths follow Platform::applicationSupportFolder().
namespace AppStorage {

// A folder that could not be made; what() is the whole sentence.
class StorageError : public std::exception {
public:
    enum class Kind { cannotCreate };

    StorageError(Kind kind, QString path, int errorNumber, QString description);
    const char* what() const noexcept override { return utf8_.c_str(); }
    Kind kind() const { return kind_; }
    // The folder that could not be made, and the system's error number.
    const QString& path() const { return path_; }
    int errorNumber() const { return errorNumber_; }
    const QString& description() const { return description_; }

private:
    Kind kind_;
    QString path_;
    int errorNumber_;
    QString description_;
    std::string utf8_;
};

// The application-support folder ("…/veskar"), without a trailing slash.
QString directory();
// The same folder as the user would type it, for sentences that tell where Veskar
// keeps its memory: "~/.local/share/veskar" inside the home folder, else the full path.
QString typedDirectory();
// "catalog.sqlite" in that folder.
QString defaultCatalogPath();
// "catalog-test.sqlite" in that folder.
QString testCatalogPath();
// "test-home" in that folder: the home folder used while running against fake volumes.
QString testHome();

// Makes sure the application-support folder exists. Missing base folders of the
// per-user data folder are created first (private to the user); the folder
// itself is created without intermediate folders and with default permissions.
// Throws StorageError.
void ensureDirectory();

// Makes the test home with its "Pictures" and "Desktop" folders. Throws StorageError.
void ensureTestHome();

}  // namespace AppStorage
