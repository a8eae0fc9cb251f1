#pragma once

#include "app/screen.h"

namespace vosa::app {

class BoxRow;
class RowList;
struct TvState;

// A home's set-top boxes. A tap opens one, to show what is on and to change or lock its channels; a long press renames
// it.
class HomeTvView final : public Screen {
public:
    explicit HomeTvView(const Context& context);

    void bypassStarted() override;
    void bypassEnded() override { anim.stop(); }

private:
    void addBox(const Ref<data::SetTopBox>& box);
    void boxTapped(std::size_t index);
    void startRenaming(std::size_t index);
    void openBox(std::size_t index);
    void closeBox();
    void arrangeRows();
    void getFreshInfo();

    const std::shared_ptr<TvState> tv_;
    const std::shared_ptr<RowList> list_;
    std::vector<std::shared_ptr<BoxRow>> rows_;
    Maybe<std::size_t> open_;
};

} // namespace vosa::app
