// Particles as soft round sprites facing the eye, blended over the picture by their alpha: each
// particle's colour times _Color, fading in at birth and out at death; _Softness widens the soft edge.
//! blend alpha
//! cull off
//! include Stillroom/Include/ParticleSprite
