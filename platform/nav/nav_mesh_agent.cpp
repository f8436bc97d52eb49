/*
 * Puts one walker's settings and orders in front of the crowd that moves it. Setters and commands
 * store their value on the component and pass it on when crowd() finds a live agent, so what is
 * set off the mesh is kept until NavigationSystem places the agent. destination_, stopped_ and
 * arrived_ are the component's own record: the crowd forgets its target on a halt, and resume(),
 * warp() or a new join hands it over again. on_created() has to find the system before
 * on_enabled() can join it.
 */
#include "platform/nav/nav_mesh_agent.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/core/scene.h"
#include "platform/nav/navigation_system.h"

namespace triform {
namespace {

// How far a destination may lie from the mesh and still snap onto it, as the crowd snaps.
const glm::vec3 kSnapHalfExtents{1.0f, 2.0f, 1.0f};

// Adds up the straight legs between corners: (0,0,0), (3,0,0), (3,0,4) gives 3 + 4 = 7. Counting
// from 1 makes an empty or one-point path 0.
float path_length(const nav::NavPath& path) {
    float length = 0.0f;
    for (std::size_t i = 1; i < path.points.size(); ++i) {
        length += glm::distance(path.points[i - 1], path.points[i]);
    }
    return length;
}

}  // namespace

void NavMeshAgent::reflect(TypeBuilder<NavMeshAgent>& t) {
    // Properties go through setters that check the value and tell the crowd; stoppingDistance is a
    // plain field, so it is checked where it is read.
    t.property("enabled", &NavMeshAgent::enabled_field, &NavMeshAgent::set_enabled_field)
        .property("speed", &NavMeshAgent::speed, &NavMeshAgent::set_speed)
        .property("angularSpeed", &NavMeshAgent::angular_speed, &NavMeshAgent::set_angular_speed)
        .property("acceleration", &NavMeshAgent::acceleration, &NavMeshAgent::set_acceleration)
        .field("stoppingDistance", &NavMeshAgent::stopping_distance)
        .property("radius", &NavMeshAgent::radius, &NavMeshAgent::set_radius)
        .property("height", &NavMeshAgent::height, &NavMeshAgent::set_height)
        .field("updatePosition", &NavMeshAgent::update_position)
        .field("updateRotation", &NavMeshAgent::update_rotation)
        .property("isStopped", &NavMeshAgent::is_stopped, &NavMeshAgent::set_stopped)
        .op("Stop", &NavMeshAgent::stop)
        .op("Resume", &NavMeshAgent::resume)
        .op("ResetPath", &NavMeshAgent::reset_path);
}

// Null unless the agent is placed, so a non-null result also means that id_ can be used with it.
nav::NavCrowd* NavMeshAgent::crowd() const {
    return system_ != nullptr && id_.valid() ? system_->crowd() : nullptr;
}

nav::AgentParams NavMeshAgent::crowd_params() const {
    nav::AgentParams params;
    params.radius = radius_;
    params.height = height_;
    params.speed = speed_;
    params.acceleration = acceleration_;
    params.angular_speed_degrees = angular_speed_;
    // The field has no setter to refuse bad values, so a negative, infinite or NaN distance is
    // passed on as 0.
    params.stopping_distance =
        std::isfinite(stopping_distance) && stopping_distance > 0.0f ? stopping_distance : 0.0f;
    return params;
}

void NavMeshAgent::set_speed(float speed) {
    // A refused value leaves the old one in place. The finite test is needed because NaN would
    // pass the `<` comparison.
    if (!std::isfinite(speed) || speed < 0.0f) {
        log::error("NavMeshAgent on '{}': field 'speed' must be 0 or more (is {})", object().path(),
                   speed);
        return;
    }
    speed_ = speed;
    if (nav::NavCrowd* c = crowd()) {
        c->set_speed(id_, speed);
        // Keeps the record equal to what the crowd now holds; brake_for_arrival() compares against
        // it and lowers the speed again if the agent is braking.
        applied_speed_ = speed;
    }
}

void NavMeshAgent::set_angular_speed(float degrees_per_second) {
    if (!std::isfinite(degrees_per_second) || degrees_per_second < 0.0f) {
        log::error("NavMeshAgent on '{}': field 'angularSpeed' must be 0 or more (is {})",
                   object().path(), degrees_per_second);
        return;
    }
    angular_speed_ = degrees_per_second;
    if (nav::NavCrowd* c = crowd()) {
        c->set_angular_speed(id_, degrees_per_second);
    }
}

// Fields the crowd only reads when an agent joins: changing them re-joins in place.
void NavMeshAgent::set_acceleration(float acceleration) {
    if (!std::isfinite(acceleration) || acceleration <= 0.0f) {
        log::error("NavMeshAgent on '{}': field 'acceleration' must be above 0 (is {})",
                   object().path(), acceleration);
        return;
    }
    acceleration_ = acceleration;
    // Off the mesh, storing the value is enough: crowd_params() reads it at the next join.
    if (crowd() != nullptr) {
        system_->rejoin(*this);
    }
}

void NavMeshAgent::set_radius(float radius) {
    if (!std::isfinite(radius) || radius <= 0.0f) {
        log::error("NavMeshAgent on '{}': field 'radius' must be above 0 (is {})", object().path(),
                   radius);
        return;
    }
    radius_ = radius;
    if (crowd() != nullptr) {
        system_->rejoin(*this);
    }
}

void NavMeshAgent::set_height(float height) {
    if (!std::isfinite(height) || height <= 0.0f) {
        log::error("NavMeshAgent on '{}': field 'height' must be above 0 (is {})", object().path(),
                   height);
        return;
    }
    height_ = height;
    if (crowd() != nullptr) {
        system_->rejoin(*this);
    }
}

bool NavMeshAgent::set_destination(glm::vec3 target) {
    nav::NavCrowd* c = crowd();
    if (c == nullptr) {
        return false;
    }
    std::optional<glm::vec3> snapped = c->mesh().nearest_point(target, kSnapHalfExtents);
    if (!snapped) {
        return false;
    }
    // The crowd is asked before any field changes, so a refusal leaves the old destination
    // standing. For a stopped agent the point is just stored, and resume() requests the path.
    if (!stopped_ && !c->set_destination(id_, *snapped)) {
        return false;
    }
    destination_ = snapped;
    arrived_ = false;
    return true;
}

glm::vec3 NavMeshAgent::destination() const {
    return destination_ ? *destination_ : next_position();
}

void NavMeshAgent::reset_path() {
    destination_.reset();
    arrived_ = false;
    if (nav::NavCrowd* c = crowd()) {
        c->stop(id_);
    }
}

void NavMeshAgent::stop() {
    stopped_ = true;
    if (nav::NavCrowd* c = crowd()) {
        c->stop(id_);
    }
}

void NavMeshAgent::resume() {
    // Without this, resuming a walking agent would request its path a second time.
    if (!stopped_) {
        return;
    }
    stopped_ = false;
    nav::NavCrowd* c = crowd();
    // An agent that had already arrived stays where it is. If the crowd refuses the point, the
    // destination is dropped so that the agent does not report a goal it is not walking to.
    if (c != nullptr && destination_ && !arrived_ && !c->set_destination(id_, *destination_)) {
        destination_.reset();
    }
}

void NavMeshAgent::set_stopped(bool stopped) {
    stopped ? stop() : resume();
}

bool NavMeshAgent::warp(glm::vec3 position) {
    nav::NavCrowd* c = crowd();
    if (c == nullptr || !c->warp(id_, position)) {
        return false;
    }
    // The new place may lie outside the stopping distance, so arrival has to be judged again.
    arrived_ = false;
    // On arrival the crowd was told to stop and holds no target, so the stored one is given back.
    // A stopped agent waits for resume() instead.
    if (!stopped_ && destination_ && !c->destination(id_)) {
        c->set_destination(id_, *destination_);
    }
    if (update_position) {
        object().set_position(c->position(id_));
        // Read back from the object so that follow_game_code_moves() does not take this write for
        // a move by game code.
        written_position_ = object().position();
    }
    return true;
}

bool NavMeshAgent::is_on_nav_mesh() const {
    return crowd() != nullptr;
}

// While walking this asks the crowd; once halted it runs a path search on each call, which costs
// more when polled often.
float NavMeshAgent::remaining_distance() const {
    nav::NavCrowd* c = crowd();
    if (c == nullptr) {
        return std::numeric_limits<float>::infinity();
    }
    if (!destination_) {
        return 0.0f;
    }
    if (stopped_ || arrived_) {
        // The crowd has let go of the destination; measure the path that is left.
        const nav::NavPath path = c->mesh().find_path(c->position(id_), *destination_);
        return path.status == nav::NavPath::Status::NoPath ? std::numeric_limits<float>::infinity()
                                                           : path_length(path);
    }
    return c->remaining_distance(id_);
}

glm::vec3 NavMeshAgent::velocity() const {
    nav::NavCrowd* c = crowd();
    return c != nullptr ? c->velocity(id_) : glm::vec3(0.0f);
}

glm::vec3 NavMeshAgent::next_position() const {
    nav::NavCrowd* c = crowd();
    return c != nullptr ? c->position(id_) : object().position();
}

nav::PathStatus NavMeshAgent::path_status() const {
    nav::NavCrowd* c = crowd();
    if (c == nullptr || !destination_) {
        return nav::PathStatus::None;
    }
    if (stopped_ || arrived_) {
        return nav::PathStatus::Complete;  // the path found before halting still stands
    }
    return c->path_status(id_);
}

bool NavMeshAgent::has_path() const {
    const nav::PathStatus status = path_status();
    return status == nav::PathStatus::Complete || status == nav::PathStatus::Partial;
}

bool NavMeshAgent::path_pending() const {
    return path_status() == nav::PathStatus::Pending;
}

// Looks the system up once. Without one, system_ stays null, crowd() returns null and the agent
// behaves as off the mesh.
void NavMeshAgent::on_created() {
    system_ = scene().system<NavigationSystem>();
    if (system_ == nullptr) {
        log::error(
            "NavMeshAgent on '{}': the scene has no NavigationSystem "
            "(install_navigation was not called); the agent stays off the mesh",
            object().path());
    }
}

void NavMeshAgent::on_enabled() {
    if (system_ != nullptr) {
        system_->join(*this);
    }
}

void NavMeshAgent::on_disabled() {
    if (system_ != nullptr) {
        // leave() keeps destination_ and stopped_, so an agent enabled again walks on to the same
        // goal.
        system_->leave(*this);
    }
}

}  // namespace triform
