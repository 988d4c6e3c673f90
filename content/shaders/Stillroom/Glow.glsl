// The orb's glow: a soft halo of _Color, brightest where the surface faces the eye, scaled by _Opacity.
//! blend additive
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform float _Opacity = 1.0;
//! include Stillroom/Include/LitVertex

#ifdef VERTEX
void main() { gl_Position = stillroomLitVertex(); }
#else
out vec4 fragColor;
void main() {
    vec3 toEye = normalize(u_cameraPos - v_world);
    float facing = abs(dot(normalize(v_normal), toEye));
    float glow = pow(facing, 2.0);
    fragColor = vec4(_Color.rgb, clamp(_Color.a * _Opacity * glow, 0.0, 1.0));
}
#endif
