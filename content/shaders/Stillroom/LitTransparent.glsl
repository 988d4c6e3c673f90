// Lit surface blended by its alpha: (_Color x _BaseColor x _MainTex) under the lights and ambient
// intensity, plus _EmissionColor (the tunnel, the figure, the light sphere).
//! blend alpha
//! cull off
#define LIT_BLENDED
//! include Stillroom/Include/LitSurface
