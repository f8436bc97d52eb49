#pragma once
// What the game asks of the application: scene changes, quitting, web pages, keeping the
// screen awake. Reached by behaviours as engine().service<AppServices>().
#include <functional>
#include <string>
#include <string_view>

namespace triform {

class Engine;

class AppServices {
  public:
    using UrlLauncher = std::function<bool(const std::string& url)>;

    explicit AppServices(Engine& engine) : engine_(engine) {}

    // Loads a scene of the build at the end of the frame; an unknown name logs an error and
    // the running scene stays.
    void load_scene(std::string_view name);
    std::string active_scene_name() const;
    void quit();

    // Opens an http or https address in the system's browser. Anything else is refused and
    // logged. Without a launcher (headless) the address is only logged.
    bool open_url(std::string_view url);
    void set_url_launcher(UrlLauncher launcher) { launcher_ = std::move(launcher); }

    // True for the addresses open_url accepts: http(s), a host, no blanks or control characters.
    static bool is_web_address(std::string_view url);

  private:
    Engine& engine_;
    UrlLauncher launcher_;
};

}  // namespace triform
