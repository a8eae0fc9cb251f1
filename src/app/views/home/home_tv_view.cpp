#include "app/views/home/home_tv_view.h"

#include "app/hints.h"
#include "app/views/common/header_bar.h"
#include "app/views/common/rights_gate.h"
#include "app/views/home/box_row.h"
#include "app/views/home/row_list.h"
#include "data/data_manager.h"

namespace vosa::app {
namespace {

constexpr Duration kReadDelay = 5s;
constexpr Milliseconds kRenameVibration = 40ms;

} // namespace

HomeTvView::HomeTvView(const Context& context)
    : Screen("homeTVView", context), tv_(std::make_shared<TvState>()), list_(add<RowList>("boxes")) {
    const auto home = tv_->home = data::manager().homes.getHome(context.data.id());
    tv_->channels = data::manager().tv.getChannels();
    tv_->list = list_;
    add<HeaderBar>(translations().hometv.title);

    if (home) {
        for (const auto& box : data::orEmpty(home->tvs))
            addBox(box);
    }
    if (rows_.size() == 1)
        openBox(0);
    else
        arrangeRows();

    list_->active = false;
    if (home && home->level() == data::Level::read)
        add<RightsGate>(context.about({.home = home}), std::string(kTvView));
    else
        add(makeHint(translations().hints.hometv, 20, guarded([this] { list_->active = true; })));
    postActivate = [] { analytics().sendAppView(kTvView); };
}

void HomeTvView::addBox(const Ref<data::SetTopBox>& box) {
    const std::size_t index = rows_.size();
    const auto row = rows_.emplace_back(list_->addRow(make<BoxRow>(tv_, box, index + 1), index));
    row->tapped = guarded([this, index] { boxTapped(index); });
    row->held = guarded([this, index] { startRenaming(index); });
}

void HomeTvView::boxTapped(std::size_t index) {
    const bool opens = open_ != index;
    closeBox();
    if (opens)
        openBox(index);
    analytics().sendEvent("Clicks", kTvView, "TV view open/close", opens ? 1 : 0);
}

void HomeTvView::startRenaming(std::size_t index) {
    tv_->vibra->vibrate(kRenameVibration);
    for (const auto& row : rows_)
        row->name().finish();
    host::keyboard().hide();
    rows_[index]->name().start();
}

void HomeTvView::openBox(std::size_t index) {
    open_ = index;
    rows_[index]->open();
    arrangeRows();
}

void HomeTvView::closeBox() {
    if (!open_)
        return;
    rows_[*std::exchange(open_, std::nullopt)]->close();
    list_->movetoy(0, widgets::Arrival::instant);
    arrangeRows();
}

void HomeTvView::arrangeRows() {
    const double extra = open_ ? rows_[*open_]->extraHeight() : 0;
    for (std::size_t index = 0; index < rows_.size(); ++index)
        list_->slideRow(*rows_[index], index, index > open_ ? extra : 0);
    list_->setContentHeight(kRowHeight * static_cast<double>(rows_.size() + 1) + extra);
}

void HomeTvView::bypassStarted() {
    anim.stop();
    anim.animate({}, {.time = kReadDelay, .onComplete = [this] { getFreshInfo(); }});
}

void HomeTvView::getFreshInfo() {
    if (open_)
        rows_[*open_]->readCurrent();
}

} // namespace vosa::app
