// The sky behind everything: _MainTex as a panorama (longitude across, latitude up) when the material has
// one, else a gradient from _GroundColor through _HorizonColor to _SkyColor; turned about the vertical
// axis by _Rotation degrees, tinted by _Tint and brightened by _Exposure.
uniform vec4 _Tint = vec4(1.0);
uniform float _Exposure = 1.0;
uniform float _Rotation = 0.0;
uniform vec4 _SkyColor = vec4(0.18, 0.28, 0.55, 1.0);
uniform vec4 _HorizonColor = vec4(0.55, 0.62, 0.75, 1.0);
uniform vec4 _GroundColor = vec4(0.12, 0.11, 0.10, 1.0);
uniform sampler2D _MainTex;
uniform int u_has_MainTex;

#ifdef VERTEX
out vec3 v_dir;
void main() {
    vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
    vec4 far = u_invViewProj * vec4(p, 1.0, 1.0);
    v_dir = far.xyz / far.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
#else
in vec3 v_dir;
out vec4 fragColor;
void main() {
    vec3 d = normalize(v_dir);
    float a = radians(_Rotation);
    d = vec3(cos(a) * d.x - sin(a) * d.z, d.y, sin(a) * d.x + cos(a) * d.z);
    vec3 c;
    if (u_has_MainTex == 1) {
        vec2 uv = vec2(atan(d.x, d.z) / 6.2831853 + 0.5, asin(clamp(d.y, -1.0, 1.0)) / 3.1415927 + 0.5);
        c = texture(_MainTex, uv).rgb;
    } else {
        c = d.y >= 0.0 ? mix(_HorizonColor.rgb, _SkyColor.rgb, pow(d.y, 0.6))
                       : mix(_HorizonColor.rgb, _GroundColor.rgb, pow(-d.y, 0.4));
    }
    fragColor = vec4(c * _Tint.rgb * _Exposure, 1.0);
}
#endif
