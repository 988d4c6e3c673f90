// Particles as soft round sprites facing the eye: each particle's colour times _Color, fading in at
// birth and out at death; _Softness widens the soft edge. The including shader chooses the blending.
uniform vec4 _Color = vec4(1.0);
uniform float _Softness = 0.5;
uniform sampler2D _MainTex;

#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
    vec3 right = vec3(u_view[0][0], u_view[1][0], u_view[2][0]);
    vec3 up = vec3(u_view[0][1], u_view[1][1], u_view[2][1]);
    vec3 world = a_instance.xyz + (right * a_position.x + up * a_position.y) * a_instance.w;
    float fade = smoothstep(0.0, 0.2, a_life) * smoothstep(1.0, 0.9, a_life);
    v_uv = a_uv;
    v_color = a_color * _Color * vec4(1.0, 1.0, 1.0, fade);
    gl_Position = u_proj * u_view * vec4(world, 1.0);
}
#else
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float r = length(v_uv - 0.5) * 2.0;
    float edge = 1.0 - smoothstep(1.0 - clamp(_Softness, 0.01, 1.0), 1.0, r);
    fragColor = v_color * texture(_MainTex, v_uv) * vec4(1.0, 1.0, 1.0, edge);
}
#endif
