// Labels, images and the reticle: the font atlas's coverage (or a solid colour where the texture
// coordinate is below 0) times each vertex's colour.
//! blend alpha
//! cull off
//! zwrite off
uniform sampler2D u_atlas;

#ifdef VERTEX
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = a_uv;
    v_color = a_color;
    gl_Position = u_proj * u_view * u_model * vec4(a_position, 1.0);
}
#else
in vec2 v_uv;
in vec4 v_color;
out vec4 fragColor;
void main() {
    float coverage = v_uv.x < 0.0 ? 1.0 : texture(u_atlas, v_uv).r;
    fragColor = vec4(v_color.rgb, v_color.a * coverage);
}
#endif
