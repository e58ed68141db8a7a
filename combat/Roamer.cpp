/*
 * Walks a character along way-points with its navigation agent, leans its model to the ground and
 * passes its speed to the animator. SetDestination stores the list and sends the agent to the
 * first point; from then on Update, through FollowWayPoints, hands out the others and finally
 * calls the callback. A new SetDestination replaces both list and callback, while StopMove ends
 * the walk without calling it.
 */
#include "combat/Roamer.h"

#include <stdexcept>

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Time.h"
#include "engine/physics/Physics.h"

using engine::Vector3;

namespace {

// The agent's path is re-planned a few frames after a new destination;
// checking sooner would read the old path's end as an arrival.
constexpr int32_t kTicksBeforeArrivalChecks = 8;
constexpr float kTiltRate = 16;

}  // namespace

void Roamer::Awake() {
  Character::Awake();
  mAniSpeedID = engine::Animator::StringToHash("Speed");
  // Listed before the new node exists, or the node would be among the children moved beneath it.
  // The extra level lets TiltToGround lean the model without turning the transform the agent
  // steers.
  const std::vector<engine::Transform*> children = transform()->children();
  engine::GameObject* node = TovUtils::CreateGameObject("RootNode", transform(), Vector3(0),
                                                        engine::IdentityRotation(), Vector3(1));
  mRootNode = node->transform();
  for (engine::Transform* child : children) child->SetParent(node->transform(), true);
}

void Roamer::Update() {
  Character::Update();
  FollowWayPoints();
  if (enableDynamicTilt) TiltToGround();
  engine::NavMeshAgent* a = agent();
  engine::Animator* anim = animator();
  if (a && anim) {
    const Vector3 v = a->velocity();
    // The parameter holds the square of the speed: 3 units a second arrive as 9.
    anim->SetFloat(mAniSpeedID, glm::dot(v, v));
  }
}

void Roamer::FollowWayPoints() {
  --mMovingTicks;
  // With 8 ticks set, eight updates return here and the ninth is the first to look at the path.
  if (mMovingTicks >= 0 || !mIsMoving) return;
  engine::NavMeshAgent* a = agent();
  if (!a) return;
  if (mNextDestinationIndex < static_cast<int32_t>(mDestinations.size())) {
    const Vector3 toEnd = a->pathEndPosition() - a->nextPosition();
    // The next point is handed out within one unit of the current one, so the walk rounds its
    // corners without halting. The last point waits until the agent has no path left.
    if (glm::dot(toEnd, toEnd) < 1) {
      a->SetDestination(mDestinations[mNextDestinationIndex]);
      ++mNextDestinationIndex;
    }
  } else if (!a->hasPath()) {
    mIsMoving = false;
    // Taken out first: the callback may start the next walk.
    std::function<void()> completed = std::move(onMoveCompleted);
    // A moved-from function has no guaranteed content, hence the explicit reset; done after the
    // call, it would erase a callback set by a new walk.
    onMoveCompleted = nullptr;
    if (completed) completed();
  }
}

void Roamer::TiltToGround() {
  engine::Transform* t = transform();
  engine::Transform* model = mRootNode.Get();
  if (!model) return;
  const Vector3 down(0, -1, 0);
  engine::RaycastHit hit;
  Vector3 normal = engine::kUp;
  // The ray starts one unit above the feet and so reaches one unit below them. With no ground hit
  // the normal stays upright.
  if (engine::Physics::Raycast(engine::Ray(t->position() + engine::kUp, down), hit, 2,
                               GameManager::LayerMask_Default))
    normal = hit.normal;
  // Adding the normal half a unit ahead starts the lean before a slope is reached. The sum needs
  // no scaling, as only its direction counts.
  if (engine::Physics::Raycast(engine::Ray(t->position() + t->forward() * 0.5f + engine::kUp, down), hit, 2,
                               GameManager::LayerMask_Default))
    normal += hit.normal;
  // Brought into the body's own space, because the result is set as the model's local rotation.
  const engine::Quaternion target = engine::FromToRotation(engine::kUp, t->InverseTransformDirection(normal));
  model->SetLocalRotation(
      engine::LerpRotation(model->localRotation(), target, engine::Time::deltaTime() * kTiltRate));
}

void Roamer::SetDestination(const Vector3& destination, std::function<void()> callback) {
  SetDestination(std::vector<Vector3>{destination}, std::move(callback));
}

void Roamer::SetDestination(const std::vector<Vector3>& destinations, std::function<void()> callback) {
  // Thrown before anything is changed, so a walk already under way goes on.
  if (destinations.empty()) throw std::invalid_argument("a walk needs at least one way-point");
  mIsMoving = true;
  mMovingTicks = kTicksBeforeArrivalChecks;
  onMoveCompleted = std::move(callback);
  mDestinations = destinations;
  if (engine::NavMeshAgent* a = agent()) a->SetDestination(mDestinations.front());
  // Point 0 is already with the agent. For a single point the index equals the size, and
  // FollowWayPoints goes straight to waiting for the arrival.
  mNextDestinationIndex = 1;
}

void Roamer::StopMove() {
  if (!mIsMoving) return;
  mIsMoving = false;
  // Sending the agent to where it stands replaces the rest of its path.
  if (engine::NavMeshAgent* a = agent()) a->SetDestination(transform()->position());
}

ENGINE_REGISTER_CLASS(Roamer, Character) {}
