#pragma once

#include "DictationCore/Support/Cancelled.h"

#include <fmt/format.h>

#include <any>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace quillotte {

// Any error of ours, type-erased. Every error type provides, found by
// argument-dependent lookup, errorDomain(e) ("quillotte.<TypeName>") and
// errorCode(e) (the case's index in declaration order); errorDescription(e)
// is optional and defaults to "domain.code".
class AnyError {
public:
    AnyError() = default;

    template <class E>
        requires(!std::is_same_v<std::decay_t<E>, AnyError>)
    AnyError(E error) // NOLINT(google-explicit-constructor): any error converts
        : domain_(std::string(errorDomain(error))),
          code_(static_cast<long>(errorCode(error))),
          isCancellation_(std::is_same_v<std::decay_t<E>, Cancelled>) {
        if constexpr (requires { errorDescription(error); })
            description_ = std::string(errorDescription(error));
        else
            description_ = fmt::format("{}.{}", domain_, code_);
        value_ = std::move(error);
    }

    // A foreign error known only by its domain, code and text.
    static AnyError foreign(std::string domain, long code, std::string description) {
        AnyError e;
        e.domain_ = std::move(domain);
        e.code_ = code;
        e.description_ = std::move(description);
        return e;
    }

    const std::string& domain() const { return domain_; }
    long code() const { return code_; }
    const std::string& description() const { return description_; }
    // "domain.code", the form failure codes carry.
    std::string domainAndCode() const { return fmt::format("{}.{}", domain_, code_); }
    bool isCancellation() const { return isCancellation_; }

    template <class E>
    std::optional<E> as() const {
        if (const E* e = std::any_cast<E>(&value_)) return *e;
        return std::nullopt;
    }

private:
    std::string domain_;
    long code_ = 0;
    std::string description_;
    bool isCancellation_ = false;
    std::any value_;
};

} // namespace quillotte
