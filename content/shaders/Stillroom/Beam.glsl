// The hand beam along a line: _MainTex and _Noise repeat along the line by their texture scales (the
// beam sets them from its length) and scroll towards its end, _MainTex by _Speed.x and _Noise by _Speed.y
// per second; the noise breaks up the beam's brightness. The line's vertex colour carries the beam's
// dissolve.
//! blend additive
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform vec4 _Speed = vec4(-2.0, -1.0, 0.0, 0.0);
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _Noise;
uniform vec4 _Noise_ST;

#ifdef VERTEX
out vec2 v_main;
out vec2 v_noise;
out float v_across;
out vec4 v_tint;
void main() {
    v_tint = a_color;
    v_main = a_uv * _MainTex_ST.xy + _MainTex_ST.zw + vec2(u_time * _Speed.x, 0.0);
    v_noise = a_uv * _Noise_ST.xy + _Noise_ST.zw + vec2(u_time * _Speed.y, 0.0);
    v_across = a_uv.y;
    gl_Position = u_proj * u_view * vec4(a_position, 1.0);
}
#else
in vec2 v_main;
in vec2 v_noise;
in float v_across;
in vec4 v_tint;
out vec4 fragColor;
void main() {
    float core = 1.0 - abs(v_across * 2.0 - 1.0);
    vec4 c = _Color * v_tint * texture(_MainTex, v_main) * texture(_Noise, v_noise);
    fragColor = vec4(c.rgb, c.a * core);
}
#endif
