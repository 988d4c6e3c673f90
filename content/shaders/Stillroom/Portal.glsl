// A portal surface: shows the picture of its partner's view for this eye at the same place on the screen,
// faded by u_fade (the renderer's fade by the maximum rendering distance).
//! blend alpha
//! cull off
uniform sampler2D u_portalTex;
uniform float u_fade;

#ifdef VERTEX
void main() {
    gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0);
}
#else
out vec4 fragColor;
void main() {
    vec3 c = texture(u_portalTex, gl_FragCoord.xy / u_viewportSize).rgb;
    fragColor = vec4(c, u_fade);
}
#endif
