#pragma once
#include "VeskarModel/Cards/CardSession.h"

#include <QString>
#include <map>
#include <memory>

// The card sessions by card id: the model's one container about cards.
using CardSessions = std::map<QString, std::unique_ptr<CardSession>>;
