// A hand that fades in and out: lit _Color plus _EmissionColor, blended by _Opacity. A resting hand
// (_Opacity near 0) stays faintly visible: alpha runs from 0.3 at opacity 0 to 1 at opacity 1 and above.
//! blend alpha
uniform vec4 _Color = vec4(1.0);
uniform vec4 _EmissionColor = vec4(0.0, 0.0, 0.0, 1.0);
uniform float _Opacity = 1.0;
//! include Stillroom/Include/LitVertex

#ifdef VERTEX
void main() { gl_Position = stillroomLitVertex(); }
#else
out vec4 fragColor;
void main() {
    vec3 n = normalize(v_normal);
    vec3 c = _Color.rgb * stillroomLighting(v_world, n) + _EmissionColor.rgb;
    fragColor = vec4(c, _Color.a * clamp(0.3 + 0.7 * _Opacity, 0.0, 1.0));
}
#endif
