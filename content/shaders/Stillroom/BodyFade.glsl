// The fading body: a vertical blend from _ColorBottom (at the mesh's lowest point, model y -1) to
// _ColorTop (at y 1), with an outline of _OutlineColor at the silhouette by _OutlineOpacity, the whole
// body at _Opacity.
//! blend alpha
uniform float _Opacity = 1.0;
uniform vec4 _ColorTop = vec4(1.0);
uniform vec4 _ColorBottom = vec4(0.4, 0.6, 1.0, 1.0);
uniform vec4 _OutlineColor = vec4(1.0);
uniform float _OutlineOpacity = 1.0;
//! include Stillroom/Include/LitVertex

#ifdef VERTEX
out float v_height;
void main() {
    v_height = clamp(a_position.y * 0.5 + 0.5, 0.0, 1.0);
    gl_Position = stillroomLitVertex();
}
#else
in float v_height;
out vec4 fragColor;
void main() {
    vec4 body = mix(_ColorBottom, _ColorTop, v_height);
    float rim = 1.0 - abs(dot(normalize(v_normal), normalize(u_cameraPos - v_world)));
    float outline = smoothstep(0.6, 0.9, rim) * _OutlineOpacity;
    vec4 c = mix(body, _OutlineColor, clamp(outline, 0.0, 1.0));
    fragColor = vec4(c.rgb, c.a * _Opacity);
}
#endif
