#pragma once

// The limbs whose end an animator's inverse-kinematics pass can move to a goal.
enum class AvatarIKGoal { LeftFoot, RightFoot, LeftHand, RightHand };
