#include "core/AlertPresenter.h"

#include <utility>

namespace sdk {
namespace {

std::weak_ptr<AlertPresenter>& slot() {
    static std::weak_ptr<AlertPresenter> presenter;
    return presenter;
}

}  // namespace

void AlertPresenter::install(std::weak_ptr<AlertPresenter> presenter) {
    slot() = std::move(presenter);
}

std::shared_ptr<AlertPresenter> AlertPresenter::installed() {
    return slot().lock();
}

}  // namespace sdk
