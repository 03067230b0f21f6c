#pragma once

#include <napi.h>

#include <array>
#include <concepts>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <vector>

#include "libs/halvoran-log/src/Logger.h"
#include "libs/nectra/src/Convertors.h"
#include "libs/nectra/src/NectraLogger.h"

/// Registers an addon. `addExports` is a `void(nectra::Exports&)` that lists the addon's own functions;
/// `on` and `getSchedulerStats` follow them. The addon's `Logger`, where it is given after them, also takes
/// the runtime's own lines: what a listener threw that nobody heard, events that a full outbox dropped.
#define NECTRA_MODULE(addExports, ...)                                                \
  static Napi::Object Init(Napi::Env env, Napi::Object exports) {                     \
    return ::nectra::InitModule(env, exports, addExports __VA_OPT__(, &__VA_ARGS__)); \
  }                                                                                   \
  NODE_API_MODULE(NODE_GYP_MODULE_NAME, Init)

namespace nectra {

/// The words by which a report shows a flag. Without them a flag reads 1 or 0.
struct Wording {
  const char* yes;
  const char* no;
};

/// A parameter of an export as the call's report shows it: its key and, for a flag, its words.
/// A null key leaves the parameter out of the report.
struct Argument {
  Argument(const char* key) : key(key) {}  // NOLINT(google-explicit-constructor): a bare key reads best
  Argument(const char* key, Wording wording) : key(key), wording(wording) {}

  const char* key;
  std::optional<Wording> wording;
};

/// Whether a call is reported to JavaScript.
enum class Report { kNone, kCall };

/// What an export does around its operation, in this order: the report, the entry line, the operation,
/// the exit line.
struct Call {
  /// A "LOG" event through `NectraLogger::ReportCall`, under `apiName` or else the export's name,
  /// with the keys and values of the parameters that have a key.
  Report report = Report::kNone;
  std::string_view apiName = {};
  /// Entry and exit lines in `log`, under `scope`: the text by which readers of the logs know the call.
  const HALVORAN_LOG::Logger* log = nullptr;
  const char* scope = nullptr;
};

/// How a report shows a parameter. An addon adds `ReportText(const T&)` for a type of its own, in the
/// type's namespace.
inline std::string ReportText(const std::string& text) { return text; }
inline std::string ReportText(std::integral auto number) { return std::to_string(number); }
template <Enumeration T>
std::string ReportText(T value) {
  return std::to_string(static_cast<std::underlying_type_t<T>>(value));
}

/// An addon's export table. Each export is one declaration:
///
///     exports.Add<&getProcessTitle>("getProcessTitle");
///     exports.Add<&Controller::muteRemoteAudioStream>("muteRemoteAudioStream",
///                                                     {"uid", {"isMute", kMuted}}, Report::kCall);
///     exports.Add<&Manager::ShowCursor, &Zero>("showCursor", {}, {.log = &kLog, .scope = "int
///     showCursor(bool)"});
///
/// The conversions follow from the operation's signature. Its arguments are converted in order, and the
/// first of a wrong type throws its TypeError at the caller before anything is reported or run.
///
/// The operation is a plain function or a member of the addon's object of its class, `Owner`: that object
/// is `InstanceOf(std::type_identity<Owner>())`, which the addon declares in `Owner`'s namespace.
/// `Fixup`, where given, turns the operation's result (none, for a void operation) into the export's.
class Exports {
 public:
  explicit Exports(Napi::Object object) : m_object(object) {}

  template <auto Operation, auto Fixup = nullptr>
  void Add(const char* name, std::initializer_list<Argument> arguments = {}, Call call = {}) {
    using Operate = Signature<decltype(Operation)>;
    Declaration declaration{.arguments = std::vector<Argument>(arguments),
                            .report = call.report,
                            .apiName = std::string(call.apiName.empty() ? name : call.apiName),
                            .log = call.log,
                            .scope = call.scope};
    Check(name, Operate::kShown, declaration);
    m_object.Set(name, Napi::Function::New(
                           m_object.Env(),
                           [declaration = std::move(declaration)](const Napi::CallbackInfo& info) {
                             return Invoke<Operation, Fixup>(info, declaration);
                           },
                           name));
  }

  template <auto Operation, auto Fixup = nullptr>
  void Add(const char* name, std::initializer_list<Argument> arguments, Report report) {
    Add<Operation, Fixup>(name, arguments, {.report = report});
  }

 private:
  /// A `Call` that owns its name.
  struct Declaration {
    std::vector<Argument> arguments;
    Report report;
    std::string apiName;
    const HALVORAN_LOG::Logger* log;
    const char* scope;
  };

  /// Whether a report can show a parameter of type `T`.
  template <typename T>
  static constexpr bool kShownType = std::same_as<T, bool> || requires(const T& value) {
    ReportText(value);
  };

  template <typename>
  struct Signature;

  template <typename Result, typename... Parameters>
  struct Signature<Result (*)(Parameters...)> {
    using Arguments = std::tuple<std::remove_cvref_t<Parameters>...>;
    static constexpr std::array<bool, sizeof...(Parameters)> kShown{
        kShownType<std::remove_cvref_t<Parameters>>...};
    template <auto Function>
    static Result Run(Arguments& arguments) {
      return std::apply(Function, std::move(arguments));
    }
  };

  template <typename Owner, typename Result, typename... Parameters>
  struct MemberSignature {
    using Arguments = std::tuple<std::remove_cvref_t<Parameters>...>;
    static constexpr std::array<bool, sizeof...(Parameters)> kShown{
        kShownType<std::remove_cvref_t<Parameters>>...};
    template <auto Member>
    static Result Run(Arguments& arguments) {
      Owner& owner = InstanceOf(std::type_identity<Owner>());
      return std::apply([&](auto&... argument) { return (owner.*Member)(std::move(argument)...); },
                        arguments);
    }
  };

  template <typename Owner, typename Result, typename... Parameters>
  struct Signature<Result (Owner::*)(Parameters...)> : MemberSignature<Owner, Result, Parameters...> {};

  template <typename Owner, typename Result, typename... Parameters>
  struct Signature<Result (Owner::*)(Parameters...) const> : MemberSignature<Owner, Result, Parameters...> {};

  /// Throws at the addon's load if `declaration` gives more keys than its operation has parameters, or a
  /// key to one that a report cannot show (`shown` tells which can).
  void Check(const char* name, std::span<const bool> shown, const Declaration& declaration);

  template <auto Operation, auto Fixup>
  static Napi::Value Invoke(const Napi::CallbackInfo& info, const Declaration& declaration) {
    const Napi::Env env = info.Env();
    using Operate = Signature<decltype(Operation)>;
    typename Operate::Arguments arguments{};
    std::apply(
        [&, index = size_t{0}](auto&... argument) mutable {
          (NativeValueConvertors::Convert(env, info[index++], argument), ...);
        },
        arguments);

    if (declaration.report == Report::kCall) {
      NectraLogger::ReportCall(declaration.apiName, ReportOf(arguments, declaration.arguments));
    }
    const auto operate = [&] {
      return Fixed<Fixup>(env, [&] { return Operate::template Run<Operation>(arguments); });
    };
    if (declaration.log == nullptr) return operate();
    const auto scope = declaration.log->Scope(declaration.scope);
    return operate();
  }

  /// Runs `operate` and converts its result, fixed up by `Fixup` where one is given.
  template <auto Fixup>
  static Napi::Value Fixed(Napi::Env env, const auto& operate) {
    using Result = decltype(operate());
    constexpr bool kUnchanged = std::is_null_pointer_v<decltype(Fixup)>;
    if constexpr (std::is_void_v<Result>) {
      operate();
      if constexpr (kUnchanged) {
        return env.Undefined();
      } else {
        return NapiValueConvertors::Convert(env, Fixup());
      }
    } else if constexpr (kUnchanged) {
      return NapiValueConvertors::Convert(env, operate());
    } else {
      return NapiValueConvertors::Convert(env, Fixup(operate()));
    }
  }

  template <typename Arguments>
  static ApiReport ReportOf(const Arguments& arguments, const std::vector<Argument>& keys) {
    ApiReport report;
    std::apply([&, index = size_t{0}](
                   const auto&... argument) mutable { (Show(argument, keys, index++, report), ...); },
               arguments);
    return report;
  }

  template <typename T>
  static void Show(const T& value, const std::vector<Argument>& arguments, size_t index, ApiReport& report) {
    if (index >= arguments.size() || arguments[index].key == nullptr) return;
    const Argument& argument = arguments[index];
    if constexpr (std::same_as<T, bool>) {
      const Wording words = argument.wording.value_or(Wording{"1", "0"});
      report.emplace_back(argument.key, value ? words.yes : words.no);
    } else if constexpr (requires { ReportText(value); }) {
      report.emplace_back(argument.key, ReportText(value));
    }
  }

  Napi::Object m_object;
};

/// Sets the runtime up on the JavaScript thread and fills `exports`. Throws in a worker thread, since all of
/// an addon's state belongs to the main one.
Napi::Object InitModule(Napi::Env env, Napi::Object exports, void (*addExports)(Exports&),
                        const HALVORAN_LOG::Logger* log = nullptr);

}  // namespace nectra
