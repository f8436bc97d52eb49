/*
 * Counts objects and levels by walking the JSON, following each template name into its own file,
 * and gives up as soon as a limit is passed. measure_node and measure_template call each other;
 * the chain of open templates feeds the error text and stops the walk at a template that contains
 * itself. A measured template's size is remembered, so it need not be walked again however often
 * it is used. After a failure the chain is not unwound, so a meter that has failed should not be
 * used again.
 */
#include "platform/content/expansion.h"

#include <algorithm>

#include "platform/content/content_catalog.h"

namespace triform {

std::string ExpansionMeter::chain() const {
    std::string text;
    for (const std::string& name : chain_) {
        text += (text.empty() ? "" : " > ") + name;
    }
    return text.empty() ? std::string() : " (template chain: " + text + ")";
}

// Adds a child's expansion below `depth`; false once a limit is passed.
bool ExpansionMeter::add(Expansion& total, const Expansion& part, int depth) {
    total.objects += part.objects;
    // A child sits one level below its parent. A root with two children of 3 objects and 2 levels
    // each comes to 7 objects and 3 levels.
    total.depth = std::max(total.depth, part.depth + 1);
    if (total.objects > kMaxObjectsPerLoad) {
        failure_ =
            "expands to more than " + std::to_string(kMaxObjectsPerLoad) + " objects" + chain();
        return false;
    }
    if (depth + total.depth > kMaxObjectDepth) {
        failure_ =
            "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels" + chain();
        return false;
    }
    return true;
}

std::optional<Expansion> ExpansionMeter::measure_node(const nlohmann::json& node, int depth) {
    if (depth >= kMaxObjectDepth) {
        failure_ =
            "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels" + chain();
        return std::nullopt;
    }
    if (!node.is_object()) {
        return Expansion{};
    }
    Expansion total{1, 1};
    auto template_name = node.find("template");
    if (template_name != node.end() && template_name->is_string()) {
        std::optional<Expansion> copy = measure_template(template_name->get<std::string>(), depth);
        if (!copy) {
            return std::nullopt;
        }
        // The template's root is this object, so its size replaces the 1 and 1 instead of being
        // added to them.
        total = *copy;
    }
    auto children = node.find("children");
    if (children != node.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) {
            std::optional<Expansion> part = measure_node(child, depth + 1);
            if (!part || !add(total, *part, depth)) {
                return std::nullopt;
            }
        }
    }
    return total;
}

std::optional<Expansion> ExpansionMeter::measure_template(const std::string& name, int depth) {
    if (auto known = memo_.find(name); known != memo_.end()) {
        // The remembered size is the same wherever the template is used, but its place counts for
        // depth: 10 levels below 250 objects make 260, past 256.
        if (depth + known->second.depth > kMaxObjectDepth) {
            chain_.push_back(name);
            failure_ = "objects nested deeper than " + std::to_string(kMaxObjectDepth) + " levels" +
                       chain();
            return std::nullopt;
        }
        return known->second;
    }
    if (!catalog_.has_template(name) ||
        std::find(chain_.begin(), chain_.end(), name) != chain_.end()) {
        return Expansion{};  // the loader reports unknown and self-containing templates
    }
    std::string file;
    std::vector<std::string> ignored;  // a broken file is the loader's to report
    const nlohmann::json* document = catalog_.template_json(name, file, ignored);
    if (document == nullptr || !document->is_object() || !document->contains("root")) {
        return Expansion{};
    }
    chain_.push_back(name);
    std::optional<Expansion> expansion = measure_node((*document)["root"], depth);
    if (!expansion) {
        return std::nullopt;  // the chain stays as it was where the limit was passed
    }
    chain_.pop_back();
    memo_.emplace(name, *expansion);
    return expansion;
}

bool ExpansionMeter::check_scene(const nlohmann::json& objects, const std::string& file,
                                 std::string& error) {
    Expansion total;
    for (const nlohmann::json& node : objects) {
        std::optional<Expansion> part = measure_node(node, 0);
        // The scene is no object itself: one childless root gives a total depth of 2, and the -1
        // brings that back to 1.
        if (!part || !add(total, *part, -1)) {
            error = file + ": " + failure_;
            return false;
        }
    }
    return true;
}

bool ExpansionMeter::check_template(std::string_view name, std::string& error) {
    std::string file;
    std::vector<std::string> ignored;
    // Read first to have the file name ready for the message; the parsed JSON is cached, so
    // measuring does not read the file again.
    if (catalog_.template_json(name, file, ignored) == nullptr) {
        return true;  // the loader reports it
    }
    if (!measure_template(std::string(name), 0)) {
        error = file + ": " + failure_;
        return false;
    }
    return true;
}

}  // namespace triform
