package org.stillroom.bridge;

/** The application's activity on a desktop player: what plugins are constructed with. */
public class PlayerActivity {}
