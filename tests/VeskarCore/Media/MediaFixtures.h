#pragma once
#include <QByteArray>
#include <QString>
#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <string>

// Small media files made on the spot for tests.
namespace MediaFixtures {

// A baseline JPEG header of the given size (no picture data to speak of) with
// the EXIF tags given (key → text, e.g. "Exif.Image.Model" → "ILCE-7M4").
bool writeJpeg(const QString& path, int width, int height, const std::map<std::string, std::string>& exif = {});

// A short movie (MP4, or MOV when the path says so) with one video track of
// the size given, `frames` frames of `frameBytes` bytes at 25 per second, and
// container metadata (e.g. "creation_time", "com.apple.quicktime.model").
bool writeMovie(const QString& path, int width, int height, int frames,
                const std::map<std::string, std::string>& metadata = {}, int frameBytes = 32);

// A one-second mono WAV file: sound, no picture.
bool writeWav(const QString& path);

bool writeFile(const QString& path, const QByteArray& bytes);

// Sets TZ for the life of the object (tests run one per process).
class ScopedZone {
public:
    explicit ScopedZone(const char* zone) {
        if (const char* old = std::getenv("TZ")) previous_ = old;
        ::setenv("TZ", zone, 1);
        ::tzset();
    }
    ~ScopedZone() {
        if (previous_) ::setenv("TZ", previous_->c_str(), 1);
        else ::unsetenv("TZ");
        ::tzset();
    }

private:
    std::optional<std::string> previous_;
};

}  // namespace MediaFixtures
