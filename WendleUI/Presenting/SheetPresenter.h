#pragma once
#include "WendleUI/Presenting/PresenterRow.h"

namespace wendle {

// What a sheet or alert of the planning area registers with to be shown: the
// root view's presenter, which the sheets never include.
class SheetPresenter {
public:
    using Row = PresenterRow;
    virtual ~SheetPresenter() = default;
    virtual void add(Row row) = 0;
};

}  // namespace wendle
