#pragma once
#include <QString>

namespace wendle {

// Every sentence of the notes' rich text.
namespace RichWords {

// An empty note's placeholder.
QString typeSomething();

}  // namespace RichWords
}  // namespace wendle
