#pragma once
#include "CardFixture.h"

#include "VeskarModel/Drives/RoleKeeping.h"

#include <memory>

// A card of `clips` clips whose look-alikes (same names, sizes and bytes) are
// on the working drive, both catalogued with their roles and the card's
// question answered; the model is not started.
class CardWithLookAlikes : public Cards {
protected:
    explicit CardWithLookAlikes(int clips) : clips_(clips) {}

    void SetUp() override {
        Cards::SetUp();
        card = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-CARD");
        work = std::make_unique<MountedVolume>(space.volumeRoot(), "FAKE-WORK", QString(), roomy);
        if (!card->volume->ok() || !work->volume->ok()) return;
        for (int i = 1; i <= clips_; ++i) {
            const QByteArray clip = bytes(20000 + i, quint32(i));
            write(card->mountPoint() + QStringLiteral("/DCIM/100TEST/CLIP%1.MOV").arg(i), clip);
            write(work->mountPoint() + QStringLiteral("/Copies/CLIP%1.MOV").arg(i), clip);
        }
        Catalog c(space.catalogPath());
        cardId = catalogueVolume(c, card->mountPoint(), DriveRole::card).uuid;
        c.setSetting(RoleKeeping::cardAnswerKey(cardId), "1");
        workId = catalogueVolume(c, work->mountPoint(), DriveRole::working).uuid;
    }

    std::unique_ptr<MountedVolume> card, work;
    QString cardId, workId;

private:
    int clips_;
};
