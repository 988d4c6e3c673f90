// The orb's glow: a soft halo of _Color, brightest where the surface faces the eye, scaled by _Opacity.
//! blend additive
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform float _Opacity = 1.0;

#ifdef VERTEX
out vec3 v_normal;
out vec3 v_world;
void main() {
    vec4 world = u_model * vec4(a_position, 1.0);
    v_world = world.xyz;
    v_normal = normalize(u_normalMatrix * a_normal);
    gl_Position = u_proj * u_view * world;
}
#else
in vec3 v_normal;
in vec3 v_world;
out vec4 fragColor;
void main() {
    vec3 toEye = normalize(u_cameraPos - v_world);
    float facing = abs(dot(normalize(v_normal), toEye));
    float glow = pow(facing, 2.0);
    fragColor = vec4(_Color.rgb, clamp(_Color.a * _Opacity * glow, 0.0, 1.0));
}
#endif
