#pragma once

#include <memory>
#include <mutex>
#include <utility>

#include <nlohmann/json.hpp>

namespace platform::partners {

// The arguments of one call, shared by its journal entry and its send. They may be handed over
// as the parts they are made of: the JSON is then made once, by whichever worker needs it first
// (the journal's writer or the channel's), so the caller's thread builds no tree. Immutable once
// made; any thread.
class PartnerArguments {
  public:
    // Arguments made already.
    static std::shared_ptr<const PartnerArguments> of(nlohmann::json arguments) {
        return deferred([made = std::move(arguments)]() mutable { return std::move(made); });
    }
    // Arguments that `make` gives when first read; it runs once and may move its captures out.
    template <class Make>
    static std::shared_ptr<const PartnerArguments> deferred(Make make) {
        return std::make_shared<const Deferred<Make>>(std::move(make));
    }

    virtual ~PartnerArguments() = default;
    PartnerArguments(const PartnerArguments&) = delete;
    PartnerArguments& operator=(const PartnerArguments&) = delete;

    const nlohmann::json& value() const {
        std::call_once(made_, [this] { value_ = make(); });
        return value_;
    }

  protected:
    PartnerArguments() = default;

  private:
    template <class Make>
    class Deferred;

    virtual nlohmann::json make() const = 0;

    mutable std::once_flag made_;
    mutable nlohmann::json value_;
};

template <class Make>
class PartnerArguments::Deferred final : public PartnerArguments {
  public:
    explicit Deferred(Make make) : make_(std::move(make)) {}

  private:
    nlohmann::json make() const override { return make_(); }
    mutable Make make_;
};

}  // namespace platform::partners
