#pragma once
#include "WendleUI/Canvas/CardFace.h"

namespace wendle {

// The faces of each kind, by the file that draws them.
namespace TextFaces {
// A note's text sits this far inside its card on every side.
inline constexpr double kNotePadding = 14;
CardFace note(const FreeCard& card, const FaceContext& context);
CardFace heading(const FreeCard& card, const FaceContext& context);
CardFace image(const FreeCard& card, const FaceContext& context);
CardFace video(const FreeCard& card, const FaceContext& context);
CardFace file(const FreeCard& card, const FaceContext& context);
}  // namespace TextFaces
namespace HolderFaces {
CardFace column(const FreeCard& card, const FaceContext& context);
CardFace board(const FreeCard& card, const FaceContext& context);
CardFace list(const FreeCard& card, const FaceContext& context);
}  // namespace HolderFaces
namespace DetailFaces {
CardFace swatch(const FreeCard& card, const FaceContext& context);
CardFace place(const FreeCard& card, const FaceContext& context);
CardFace talent(const FreeCard& card, const FaceContext& context);
CardFace shot(const FreeCard& card, const FaceContext& context);
}  // namespace DetailFaces

}  // namespace wendle
