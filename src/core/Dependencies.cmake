# Third-party libraries that imcore links. Each subsystem that needs one adds it here.
