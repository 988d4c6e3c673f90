// A window onto a camera's picture: _MainTex is read where the fragment stands on the screen, so a
// picture drawn from a matching viewpoint lines up with the world around the surface (the simple
// portals' surfaces); tinted by _Color.
//! cull off
uniform vec4 _Color = vec4(1.0);
uniform sampler2D _MainTex;

#ifdef VERTEX
void main() {
    gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0);
}
#else
out vec4 fragColor;
void main() {
    vec2 uv = gl_FragCoord.xy / max(u_viewportSize, vec2(1.0));
    fragColor = vec4((_Color * texture(_MainTex, uv)).rgb, 1.0);
}
#endif
