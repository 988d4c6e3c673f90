// Unlit colour and texture: _Color times _MainTex, blended by its alpha.
//! blend alpha
#define UNLIT_BLENDED
//! include Stillroom/Include/UnlitSurface
