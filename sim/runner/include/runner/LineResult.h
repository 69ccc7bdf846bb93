// What became of one scenario line run on a unit.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace sim {

struct LineResult {
    enum class Status {
        Ok,       // the command ran; a check held
        Failed,   // a check did not hold; `message` says what was found instead
        Invalid,  // the line cannot be read; `message` says what was expected
        Error,    // the line is sound but could not be carried out; `message` says why
    };
    Status status = Status::Ok;
    std::optional<std::int64_t> value;  // the result of a `send` or `copydata`
    std::string message;

    bool ok() const { return status == Status::Ok; }

    static LineResult done(std::string message = {}) { return {Status::Ok, std::nullopt, std::move(message)}; }
    static LineResult result(std::int64_t value) { return {Status::Ok, value, {}}; }
    static LineResult failed(std::string message) { return {Status::Failed, std::nullopt, std::move(message)}; }
    static LineResult invalid(std::string message) { return {Status::Invalid, std::nullopt, std::move(message)}; }
    static LineResult error(std::string message) { return {Status::Error, std::nullopt, std::move(message)}; }
};

}  // namespace sim
