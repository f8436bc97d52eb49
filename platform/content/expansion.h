#pragma once
// How large a scene or template becomes once every template instance in it is built, measured
// on the JSON before anything is built. Loads past the limits are refused with an error naming
// the template chain, so a few small templates that each instance the next twice cannot make a
// load run for minutes and take gigabytes, and deep chains cannot overflow the loader's stack.
#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace triform {

class ContentCatalog;

// Most objects one scene load or one template copy may build.
inline constexpr std::size_t kMaxObjectsPerLoad = 100000;
// Deepest nesting of objects (parents above an object) across template instances.
inline constexpr int kMaxObjectDepth = 256;

struct Expansion {
    std::size_t objects = 0;
    int depth = 0;  // levels of objects, 1 for an object without children
};

class ExpansionMeter {
  public:
    // `memo` keeps the expansion of each template between loads.
    ExpansionMeter(const ContentCatalog& catalog,
                   std::map<std::string, Expansion, std::less<>>& memo)
        : catalog_(catalog), memo_(memo) {}

    // Both return false with "file: message" in `error` when a limit is passed. What they
    // cannot make sense of (unknown templates, wrong types) counts as nothing: the loader
    // reports it.
    bool check_scene(const nlohmann::json& objects, const std::string& file, std::string& error);
    bool check_template(std::string_view name, std::string& error);

  private:
    std::optional<Expansion> measure_node(const nlohmann::json& node, int depth);
    std::optional<Expansion> measure_template(const std::string& name, int depth);
    bool add(Expansion& total, const Expansion& part, int depth);
    std::string chain() const;

    const ContentCatalog& catalog_;
    std::map<std::string, Expansion, std::less<>>& memo_;
    std::vector<std::string> chain_;
    std::string failure_;
};

}  // namespace triform
