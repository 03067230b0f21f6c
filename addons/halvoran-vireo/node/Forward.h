/*
 * Turns a member operation of the mediator or its controller into a plain static function, at
 * compile time. Forwarder takes the operation's type apart into owner, result and parameters, and
 * ForwarderBase::Call uses the owner to choose the object. g_controller is read at each call, so
 * it must be set before the first one.
 */
#pragma once

#include <concepts>

#include "addons/halvoran-vireo/src/VireoEngineMediator.h"

namespace HALVORAN_VIREO {

template <auto Operation, typename Owner, typename Result, typename... Parameters>
struct ForwarderBase {
  static Result Call(Parameters... arguments) {
    // Owner is the class that declares the operation, so one that the mediator inherits from a
    // base takes the other branch.
    if constexpr (std::same_as<Owner, VireoEngineMediator>) {
      return (g_controller->*Operation)(arguments...);
    } else {
      return (g_controller->controller().*Operation)(arguments...);
    }
  }
};

template <auto Operation>
struct Forwarder;

template <typename Owner, typename Result, typename... Parameters, Result (Owner::*Operation)(Parameters...)>
struct Forwarder<Operation> : ForwarderBase<Operation, Owner, Result, Parameters...> {};

// const is part of a member pointer's type, so const operations need this second form to match.
template <typename Owner, typename Result, typename... Parameters,
          Result (Owner::*Operation)(Parameters...) const>
struct Forwarder<Operation> : ForwarderBase<Operation, Owner, Result, Parameters...> {};

/// An operation of the mediator or of its controller as a plain function, which can be exported.
template <auto Operation>
inline constexpr auto Forward = &Forwarder<Operation>::Call;

}  // namespace HALVORAN_VIREO
